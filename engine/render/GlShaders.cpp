// The shader programs. Meshes are drawn instanced: each instance carries its model matrix, its
// normal matrix and a tint. A material picks how its texture is laid on: by the mesh's UVs, by box
// mapping (texture coordinates from the object's own axes in world units, so boxes of any size share
// one material without stretching), triplanar (three blended projections: no seams or poles on a
// rolling sphere) or rings about a line along the object's x axis (solid wood). Lighting is in gamma
// space: ambient from a sky hemisphere, up to two directional lights (the first casts the shadow,
// filtered with one, two or four bilinear compare taps by quality level), up to four point lights, a sky
// reflection on glossy surfaces, and fog. What is the same all over a triangle, or changes linearly
// across it, is worked out per vertex (the shadow map coordinate; ambient and directional light on a
// mesh of flat triangles); the rest per pixel. The mesh programs are compiled per feature set from
// #defines (GlProgramVariants.cpp), so each holds only what its material uses.
#include "engine/render/GlShaders.h"

namespace engine::GlShaders {

// Fog: the scene programs are compiled per fog mode (RW_FOG_MODE 0 none, 1 linear, 2 exponential,
// 3 exponential squared); the line program reads the mode from a uniform.
#define RW_GLSL_FOG                                                                            \
    "uniform vec3 uFogColor;\n"                                                                \
    "uniform vec3 uFogParams;\n" /* density; linear fog as distance * y + z (see FogParams) */ \
    "#ifndef RW_FOG_MODE\n"                                                                    \
    "uniform int uFogMode;\n"                                                                  \
    "#endif\n"                                                                                 \
    "vec3 applyFog(vec3 color, float dist) {\n"                                                \
    "#ifdef RW_FOG_MODE\n"                                                                     \
    "    const int uFogMode = RW_FOG_MODE;\n"                                                  \
    "#endif\n"                                                                                 \
    "    if (uFogMode == 0) return color;\n"                                                   \
    "    float f;\n"                                                                           \
    "    if (uFogMode == 1) f = dist * uFogParams.y + uFogParams.z;\n"                         \
    "    else if (uFogMode == 2) f = exp(-uFogParams.x * dist);\n"                             \
    "    else { float d = uFogParams.x * dist; f = exp(-d * d); }\n"                           \
    "    return mix(uFogColor, color, clamp(f, 0.0, 1.0));\n"                                  \
    "}\n"

// Holds the GLSL sources as string constants, each vertex stage writing the inputs its fragment
// stage reads by name. meshVertex places an instance in the world, chooses its texture coordinates
// and prepares the per-vertex lighting that standardFragment finishes; unlitFragment reads a
// subset of the same outputs. Several of these outputs exist only under a define, so both stages
// of a program need the same set, placed after the #version line, which has to come first. The
// attribute locations are shared with the vertex arrays that MeshFor and LineFor build, so a
// change to either side must be made in both.
const char* const meshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec4 uMainST;
uniform vec4 uSecondST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec2 vUV2;
flat out vec4 vColor;  // the instance tint: one value for the whole instance, nothing to interpolate
#ifdef RW_OBJECT_MAPPING
out vec3 vObject;        // the mesh position scaled to world units
out vec3 vObjectNormal;  // the mesh normal, in object space
#endif
#if RW_DIR_LIGHTS > 0
uniform vec3 uDirDirection[2];
uniform vec3 uDirColor[2];
#endif
#if defined(RW_SHADOWS) && RW_DIR_LIGHTS > 0
// Where the pixel looks into the shadow map: an affine function of the position pushed out along
// the normal, so a vertex works it out and the pixels between only interpolate it.
uniform mat4 uShadowMatrix;
uniform vec4 uShadowParams;
out vec3 vShadow;
#endif
#ifdef RW_VERTEX_LIGHTING
// Meshes whose normal is the same at a triangle's three corners (boxes, planes): ambient and the
// directional lights' diffuse light are the same all over the triangle, so the vertex works them out
// and the pixel gets the same values it would have computed.
uniform vec3 uAmbient;
out vec3 vAmbient;
out vec4 vSun;   // the first (shadowed) light times the cosine, and the cosine
out vec3 vFill;  // the second light times its cosine
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vec3 n = normalize(vNormal);
#if defined(RW_SHADOWS) && RW_DIR_LIGHTS > 0
    // Push the lookup out along the normal, more on slopes that face away from the light.
    float sunCosine = clamp(dot(n, -uDirDirection[0]), 0.0, 1.0);
    vShadow = (uShadowMatrix * vec4(world.xyz + n * (uShadowParams.z * (1.5 - sunCosine)), 1.0)).xyz;
#endif
#ifdef RW_VERTEX_LIGHTING
    vAmbient = uAmbient * (0.925 + 0.225 * n.y);
    vSun = vec4(0.0);
    vFill = vec3(0.0);
#if RW_DIR_LIGHTS > 0
    float ndl = dot(n, -uDirDirection[0]);
    vSun = vec4(uDirColor[0] * max(ndl, 0.0), ndl);
#endif
#if RW_DIR_LIGHTS > 1
    vFill = uDirColor[1] * max(dot(n, -uDirDirection[1]), 0.0);
#endif
#endif
    vec2 uv = aUV;
#if defined(RW_BOX_MAPPING) || defined(RW_OBJECT_MAPPING)
    vec3 s = max(vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz)), vec3(1e-6));
#endif
#ifdef RW_OBJECT_MAPPING
    // Rolling objects keep their texture: triplanar and rings use the mesh position alone.
    vObject = aPosition * s;
    vObjectNormal = aNormal;
#endif
#ifdef RW_BOX_MAPPING
    // The world position measured along the object's own (unit) axes: continuous across
    // neighbouring boxes that share their axes, and independent of the object's scale.
    vec3 q = vec3(dot(world.xyz, iModel[0].xyz), dot(world.xyz, iModel[1].xyz), dot(world.xyz, iModel[2].xyz)) / s;
    // Project along the face's main axis; the longer side of the object runs along v, so
    // grain follows a rail whichever way it lies.
    vec3 an = abs(aNormal);
    vec2 ab, sc;
    if (an.x >= an.y && an.x >= an.z) { ab = q.yz; sc = s.yz; }
    else if (an.y >= an.z) { ab = q.xz; sc = s.xz; }
    else { ab = q.xy; sc = s.xy; }
    uv = sc.x > sc.y ? ab.yx : ab;
#endif
    vUV = uv * uMainST.xy + uMainST.zw;
    vUV2 = uv * uSecondST.xy + uSecondST.zw;
    vColor = iColor;
    gl_Position = uViewProj * world;
}
)";

// Compiled per feature set (see GlProgramVariants.cpp): RW_CUTOUT, RW_SECOND_TEXTURE, RW_TRIPLANAR or
// RW_RINGS, RW_SHADOWS with RW_SHADOW_TAPS, RW_SPECULAR, RW_REFLECTION, RW_VERTEX_LIGHTING, and the
// frame's RW_DIR_LIGHTS and RW_POINT_LIGHTS: a CPU rasteriser runs every branch it is given, so a pixel
// pays only for what its material uses. Without discard, the depth test also runs before the pixel is
// shaded.
const char* const standardFragment = "#version 330 core\n" RW_GLSL_FOG R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec2 vUV2;
flat in vec4 vColor;
#ifdef RW_OBJECT_MAPPING
in vec3 vObject;
in vec3 vObjectNormal;
#endif
#if defined(RW_SHADOWS) && RW_DIR_LIGHTS > 0
in vec3 vShadow;
#endif
#ifdef RW_VERTEX_LIGHTING
in vec3 vAmbient;
in vec4 vSun;
in vec3 vFill;
#endif
out vec4 fragColor;
uniform sampler2D uMainTex;
uniform sampler2D uSecondTex;
uniform vec4 uMainST;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform vec2 uHighlight;  // the highlight's power and scale, from the gloss (see Highlight)
uniform float uMetallic;
uniform float uCutoff;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uDirDirection[2];
uniform vec3 uDirColor[2];
uniform vec4 uPointPosition[4];  // xyz, range
uniform vec3 uPointColor[4];
uniform vec4 uPointSpot[4];  // spot lights: direction the light travels, cosine of half the cone; w < -1 for point lights
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform vec4 uShadowParams;  // strength, texel size, normal bias, fade distance

// One square root and one blend, whichever half of the sky the direction points to: a CPU
// rasteriser would work out both sides of a choice between two expressions.
vec3 skyColor(vec3 d) {
    return mix(uSkyHorizon, d.y > 0.0 ? uSkyTop : uSkyGround, sqrt(abs(d.y)));
}

#if defined(RW_SHADOWS) && RW_DIR_LIGHTS > 0
// How lit a pixel `dist` from the camera is by the first light (1: not shadowed).
float shadowFactor(float dist) {
    vec3 c = vShadow;  // orthographic: w is 1; outside the map the border reads as lit
    float t = uShadowParams.y;
#if RW_SHADOW_TAPS == 1
    float lit = texture(uShadowMap, c);  // one filtered lookup: four texels compared
#elif RW_SHADOW_TAPS > 2
    float lit = (texture(uShadowMap, vec3(c.xy + vec2(-t, -0.4 * t), c.z))
               + texture(uShadowMap, vec3(c.xy + vec2(0.4 * t, -t), c.z))
               + texture(uShadowMap, vec3(c.xy + vec2(t, 0.4 * t), c.z))
               + texture(uShadowMap, vec3(c.xy + vec2(-0.4 * t, t), c.z))) * 0.25;
#else
    float lit = (texture(uShadowMap, vec3(c.xy + vec2(-0.7 * t, -0.3 * t), c.z))
               + texture(uShadowMap, vec3(c.xy + vec2(0.7 * t, 0.3 * t), c.z))) * 0.5;
#endif
    // Fade out toward the edges of the map (fitted to the view) and beyond the shadow distance.
    vec2 edge = abs(c.xy - 0.5) * 2.0;
    float fade = max(smoothstep(0.85, 1.0, max(edge.x, edge.y)),
                     clamp((dist - uShadowParams.w * 0.8) / (uShadowParams.w * 0.2), 0.0, 1.0));
    return 1.0 - (1.0 - lit) * uShadowParams.x * (1.0 - fade);
}
#endif

vec4 mainTexel() {
#if defined(RW_TRIPLANAR)
    vec3 w = abs(normalize(vObjectNormal));
    w = w * w;
    w = w * w;
    w /= (w.x + w.y + w.z);
    vec2 st = uMainST.xy, o = uMainST.zw;
    return texture(uMainTex, vObject.zy * st + o) * w.x + texture(uMainTex, vObject.xz * st + o) * w.y +
           texture(uMainTex, vObject.xy * st + o) * w.z;
#elif defined(RW_RINGS)
    // Rings about a line along the object's x axis, outside the object (a ball cut from the side
    // of a trunk shows curved bands, not a target): u is the distance from it, v the length along it.
    return texture(uMainTex, vec2(length(vObject.yz - vec2(-1.2, 0.7)), vObject.x) * uMainST.xy + uMainST.zw);
#else
    return texture(uMainTex, vUV);
#endif
}

// The light `l` brings to a surface of colour `diffuse` at the cosine `ndl`, with the highlight.
vec3 lit(vec3 diffuse, vec3 specColor, vec3 n, vec3 v, vec3 l, float specPower, float specScale) {
#ifdef RW_SPECULAR
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), specPower) * specScale;
    return diffuse + specColor * highlight;
#else
    return diffuse;
#endif
}

void main() {
    vec4 albedo = mainTexel() * uColor * vColor;
#ifdef RW_SECOND_TEXTURE
    albedo.rgb *= texture(uSecondTex, vUV2).rgb;
#endif
#ifdef RW_CUTOUT
    if (albedo.a < uCutoff) discard;
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uCameraPos - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-5);
    float specPower = uHighlight.x;
    float specScale = uHighlight.y;
    vec3 specColor = mix(vec3(0.04), albedo.rgb, uMetallic);
    vec3 diffuse = albedo.rgb * (1.0 - uMetallic);

    // Ambient from a sky hemisphere; metals take some of it as a dull reflection.
#ifdef RW_VERTEX_LIGHTING
    vec3 ambient = vAmbient;
#else
    vec3 ambient = uAmbient * (0.925 + 0.225 * n.y);
#endif
    vec3 color = (diffuse + specColor * (0.5 * uMetallic)) * ambient;
#if RW_DIR_LIGHTS > 0
    {
        vec3 l = -uDirDirection[0];
#ifdef RW_VERTEX_LIGHTING
        float ndl = vSun.w;
        vec3 light = vSun.rgb;
#else
        float ndl = dot(n, l);
        vec3 light = uDirColor[0] * ndl;
#endif
        if (ndl > 0.0) {
#ifdef RW_SHADOWS
            float shadow = shadowFactor(dist);
#else
            float shadow = 1.0;
#endif
            color += lit(diffuse, specColor, n, v, l, specPower, specScale) * light * shadow;
        }
    }
#endif
#if RW_DIR_LIGHTS > 1
    {
        vec3 l2 = -uDirDirection[1];
#ifdef RW_VERTEX_LIGHTING
        vec3 light2 = vFill;
#else
        vec3 light2 = uDirColor[1] * max(dot(n, l2), 0.0);
#endif
        color += lit(diffuse, specColor, n, v, l2, specPower, specScale) * light2;
    }
#endif
#if RW_POINT_LIGHTS > 0
    for (int i = 0; i < RW_POINT_LIGHTS; ++i) {
        vec3 d = uPointPosition[i].xyz - vWorld;
        float r2 = dot(d, d) / (uPointPosition[i].w * uPointPosition[i].w);
        if (r2 >= 1.0) continue;
        vec3 l = d * inversesqrt(max(dot(d, d), 1e-8));
        float ndl = max(dot(n, l), 0.0);
        float fall = (1.0 - r2) * (1.0 - r2) / (1.0 + 25.0 * r2) * 4.0;
        if (uPointSpot[i].w > -1.5) {
            float cosAngle = dot(-l, uPointSpot[i].xyz);
            fall *= smoothstep(uPointSpot[i].w, mix(uPointSpot[i].w, 1.0, 0.2), cosAngle);
        }
        color += lit(diffuse, specColor, n, v, l, specPower, specScale) * uPointColor[i] * (ndl * fall);
    }
#endif
#ifdef RW_REFLECTION
    {
        float f = 1.0 - max(dot(n, v), 0.0);
        float f2 = f * f;
        float fresnel = f2 * f2 * f;
        vec3 reflection = skyColor(reflect(-v, n));
        color += reflection * mix(specColor, vec3(1.0), fresnel) * (uGloss * uGloss * mix(0.6, 1.0, uMetallic));
    }
#endif
    color += uEmission;
    fragColor = vec4(applyFog(color, dist), albedo.a);
}
)";

// Texture, material colour and instance tint are multiplied before the cutoff test, so a half
// transparent tint can push a solid texel below it. The test drops alpha equal to the cutoff,
// unlike standardFragment, which keeps it: a cutoff of 0 here still removes fully transparent
// pixels. The fog distance is taken per pixel from the interpolated position, because distance is
// not linear across a triangle and a large floor under the camera would fog wrongly from its
// corners. With exponential fog of density 0.02, a pixel 50 units away keeps exp(-1), about 37
// percent, of its colour. Alpha passes through unfogged for the blend.
const char* const unlitFragment = "#version 330 core\n" RW_GLSL_FOG R"(
in vec3 vWorld;
in vec2 vUV;
flat in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float uCutoff;
uniform vec3 uCameraPos;
void main() {
    vec4 c = texture(uMainTex, vUV) * uColor * vColor;
#ifdef RW_CUTOUT
    // Only programs for what can be see-through discard: an opaque one keeps the early depth test.
    if (c.a <= uCutoff) discard;
#endif
    fragColor = vec4(applyFog(c.rgb, distance(uCameraPos, vWorld)), c.a);
}
)";

// The sky is worked out per pixel wherever nothing opaque covers it (and over the whole picture
// while a stage loads), so it keeps to cheap arithmetic: the view ray is interpolated from the
// corners (it is an affine function of the screen position), the sun's glow powers are repeated
// squares, and the hills' sines of whole multiples of the azimuth come from the ray's own cosine
// and sine by complex products instead of six sine evaluations.
const char* const skyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;  // of the rotation-only view
out vec4 vRay;  // affine in the screen position: interpolated exactly, divided per pixel
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uInverseViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const skyFragment = R"(#version 330 core
in vec4 vRay;
out vec4 fragColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uTint;
uniform vec3 uSunDirection;  // toward the sun
uniform vec3 uSunColor;
uniform vec2 uSunEdges;  // cosines of the disc's outer and inner edge angles
uniform float uExposure;
uniform vec3 uRotation;  // about the vertical: radians, and their cosine and sine
uniform bool uHasClouds;
uniform sampler2D uClouds;
uniform vec3 uCloudColor;
uniform vec4 uHillColor;  // rgb, and how much of it (0: no hills)
const float PI = 3.14159265;
// e^(i(a + b)) from e^(ia) and e^(ib), as (cosine, sine).
vec2 turn(vec2 a, vec2 b) {
    return vec2(a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x);
}
// sin(n a + phase) from e^(i n a).
float sine(vec2 e, float phase) {
    return e.y * cos(phase) + e.x * sin(phase);
}
void main() {
    vec3 d = normalize(vRay.xyz / vRay.w);
    float y = d.y;
    vec3 c;
    if (y >= 0.0) {
        c = mix(uHorizon, uTop, pow(y, 0.45));
    } else {
        c = mix(uHorizon, uGround, smoothstep(0.0, 0.6, -y));
    }
    float sun = dot(d, uSunDirection);
    float disc = smoothstep(uSunEdges.x, uSunEdges.y, sun);
    float s = max(sun, 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
    float glow = s32 * s32 * 0.35 + s8 * 0.12;
    c += uSunColor * (disc + glow);
    if (uHasClouds && y > 0.0) {
        float a = atan(d.x, d.z) + uRotation.x;
        vec2 uv = vec2(a / (2.0 * PI), 1.0 - asin(min(y, 1.0)) / (0.5 * PI));
        vec4 cloud = textureLod(uClouds, uv, 0.0);
        float lit = 0.8 + 0.2 * max(dot(d, uSunDirection), 0.0);
        c = mix(c, cloud.rgb * uCloudColor * lit, cloud.a * smoothstep(0.0, 0.06, y));
    }
    if (uHillColor.a > 0.0 && y < 0.09) {
        // Two ranges of hills, each a few sines of whole periods of the azimuth a (so they wrap
        // around): height(a, seed) = 0.035 + 0.025 sin(3a + seed) + 0.015 sin(7a + 2.3 seed)
        // + 0.008 sin(17a + 0.7 seed); the far range at seed 1.7, the near one at a + 1.3, seed 4.1.
        float r = length(d.xz);
        vec2 e1 = turn(r > 0.0 ? d.zx / r : vec2(0.0), uRotation.yz);
        vec2 e2 = turn(e1, e1), e4 = turn(e2, e2), e8 = turn(e4, e4);
        vec2 e3 = turn(e2, e1), e7 = turn(e4, e3), e17 = turn(turn(e8, e8), e1);
        float farHeight =
            0.035 + 0.025 * sine(e3, 1.7) + 0.015 * sine(e7, 1.7 * 2.3) + 0.008 * sine(e17, 1.7 * 0.7);
        float nearHeight = 0.035 + 0.025 * sine(e3, 3.0 * 1.3 + 4.1) +
                           0.015 * sine(e7, 7.0 * 1.3 + 4.1 * 2.3) + 0.008 * sine(e17, 17.0 * 1.3 + 4.1 * 0.7);
        // Far ones pale with haze, near ones fuller; both fade into the ground below.
        float farHill = smoothstep(0.004, 0.0, y - farHeight * 0.8);
        float nearHill = smoothstep(0.004, 0.0, y - nearHeight * 0.55 + 0.012) * smoothstep(-0.3, -0.03, y);
        vec3 haze = mix(uHillColor.rgb, uHorizon, 0.55);
        c = mix(c, haze, farHill * uHillColor.a * smoothstep(-0.3, -0.01, y));
        c = mix(c, uHillColor.rgb * (0.85 + 4.0 * max(y, 0.0)), nearHill * uHillColor.a);
    }
    fragColor = vec4(c * uTint * uExposure, 1.0);
}
)";

// Widens the ribbon in view space, where the eye is the origin and -p points to it, so the strip
// faces the viewer and model scale does not change its width. The direction runs from the previous
// to the next point, which gives a joint the average of its two segments. With widths 0.2 and 0.1,
// the middle of the strip is 0.15 wide and each vertex of a pair moves 0.075, to the side given by
// the sign of aSideT.x. The fallback vectors cover coincident points and a strip seen exactly end
// on, where normalising a zero vector would give undefined positions.
const char* const lineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aPrevious;
layout(location = 2) in vec3 aNext;
layout(location = 3) in vec2 aSideT;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform vec2 uWidths;
uniform vec4 uStartColor;
uniform vec4 uEndColor;
out vec4 vColor;
out float vDistance;
void main() {
    vec3 p = (uModelView * vec4(aPosition, 1.0)).xyz;
    vec3 a = (uModelView * vec4(aPrevious, 1.0)).xyz;
    vec3 b = (uModelView * vec4(aNext, 1.0)).xyz;
    vec3 along = b - a;
    if (dot(along, along) < 1e-12) along = vec3(1.0, 0.0, 0.0);
    vec3 side = cross(normalize(along), normalize(-p + vec3(0.0, 0.0, 1e-6)));
    if (dot(side, side) < 1e-10) side = vec3(0.0, 1.0, 0.0);
    float width = mix(uWidths.x, uWidths.y, aSideT.y);
    p += normalize(side) * (width * 0.5 * aSideT.x);
    vColor = mix(uStartColor, uEndColor, aSideT.y);
    vDistance = length(p);
    gl_Position = uProjection * vec4(p, 1.0);
}
)";

// The strip's gradient, already mixed per vertex, is multiplied by uColor and then fogged; alpha
// is left as it is. vDistance is the length of the view space position, which equals the distance
// to the camera, so no camera uniform is needed here. For linear fog the factor is distance * y +
// z: with y = -0.02 and z = 1.2, a point at 35 keeps half its colour, one at 5 gives 1.1 and is
// clamped to no fog, and one at 80 gives -0.4 and is clamped to the pure fog colour. Since
// RW_FOG_MODE is not defined for this program, uFogMode has to be set before drawing.
const char* const lineFragment = "#version 330 core\n" RW_GLSL_FOG R"(
in vec4 vColor;
in float vDistance;
out vec4 fragColor;
uniform vec4 uColor;
void main() {
    vec4 c = vColor * uColor;
    fragColor = vec4(applyFog(c.rgb, vDistance), c.a);
}
)";

// Maps pixels to clip space and turns the vertical axis over, because GL counts upward from the
// bottom. On a screen 1280 by 720, the point (320, 0) becomes (-0.5, 1), on the top edge a quarter
// of the way across. uScreenSize must be in the same units as the positions and must not be zero,
// as both axes divide by it. Every vertex gets the same depth and a w of 1, so depth cannot order
// overlapping elements and the draw order has to, while UVs and colours interpolate without
// perspective. The flip also reverses the winding computed from pixel coordinates, which matters
// if face culling is on.
const char* const overlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;  // pixels from the top left
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// One program serves both colour images and single channel textures: TextureFor makes the latter
// read as white with the stored byte as alpha. A coverage of 128 under a vertex colour of opaque
// red therefore gives red at about half alpha, and a plain white texel leaves just the vertex
// colour. The colour is not multiplied by alpha here, so the blend has to do it with source alpha
// as the factor. Unlike the tint of a mesh, vColor is interpolated, so different colours at the
// corners make a gradient. Neither fog nor lighting is applied, and fully transparent pixels are
// not discarded.
const char* const overlayFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uMainTex;
void main() { fragColor = texture(uMainTex, vUV) * vColor; }
)";

// Reads only the position and the model matrix, at the same locations as meshVertex, so the vertex
// arrays from MeshFor can be drawn here unchanged with the same instance layout. The other enabled
// attributes are simply not used. The depths stored this way are later compared with coordinates
// made by uShadowMatrix in meshVertex, so the two matrices must describe the same projection,
// apart from the step from the -1 to 1 range to the 0 to 1 range of a texture. Casters are stored
// where they are; the push along the normal that keeps surfaces from shadowing themselves is made
// only on the lookup side.
const char* const shadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (iModel * vec4(aPosition, 1.0)); }
)";

// The empty body is enough because depth is written by the fixed part of the pipeline, without any
// output from the shader. No colour is declared, so a colour attachment would receive undefined
// values if writes to it were enabled. Nothing is discarded, so each triangle covers its whole
// area in the map. standardFragment reads the result through compare lookups and averages them:
// with two taps of 1.0 and 0.5 the pixel is 0.75 lit, and a shadow strength of 0.8 makes that 1 -
// 0.25 * 0.8 = 0.8 before the fade toward the map's edges.
const char* const shadowFragment = R"(#version 330 core
void main() {}
)";

#undef RW_GLSL_FOG

}  // namespace engine::GlShaders
