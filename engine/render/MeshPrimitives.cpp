// Primitive mesh generation. Every triangle is wound so that cross(b − a, c − a) points out of the
// surface; the back end maps that to its front face.
#include "engine/render/MeshPrimitives.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine::MeshPrimitives {

namespace {

// Builds the primitive shapes by collecting vertices and indices here and handing them over as a
// finished Mesh. A shape function adds its faces through Quad, Revolve, Disc or direct Add and Tri
// calls, then calls Build once, which moves the arrays out. Vertices must be added before a
// triangle names them, because Tri reads their positions and normals to settle the winding. Create
// picks a shape by type with its default sizes, and GetShared keeps one result per type.
struct Builder {
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;

    std::uint32_t Add(glm::vec3 p, glm::vec3 normal, glm::vec2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // A triangle whose winding is fixed to agree with its vertices' normals.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        // The callers may pass corners in either order. For (0,0,0), (1,0,0), (0,0,1) with +Y
        // normals the cross product is (0,−1,0) and the dot product −3, so b and c change places.
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // Four corners in order around the face.
    void Quad(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 normal, glm::vec2 t0 = {0, 0},
              glm::vec2 t1 = {1, 0}, glm::vec2 t2 = {1, 1}, glm::vec2 t3 = {0, 1}) {
        // Each quad gets four vertices of its own, so faces that meet at an edge keep separate
        // normals and the edge stays sharp. The split runs along the p0–p2 diagonal.
        auto a = Add(p0, normal, t0), b = Add(p1, normal, t1), c = Add(p2, normal, t2),
             d = Add(p3, normal, t3);
        Tri(a, b, c);
        Tri(a, c, d);
    }
    MeshPtr Build(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(v));
        mesh->SetNormals(std::move(n));
        mesh->SetUVs(std::move(uv));
        mesh->SetIndices(std::move(idx));
        return mesh;
    }
};

// Rings of a surface of revolution around Y: profile points (radius, y, normal in the r-y plane).
struct ProfilePoint {
    float r, y;
    glm::vec2 normal;  // (radial, y)
    float vCoord;
};

// Sweeps the profile around Y, one ring of vertices per profile point, and joins neighbouring
// rings with two triangles per slice. The angle starts at +Z and turns toward +X. slices must be
// positive, since it is a divisor.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int slices) {
    // Indices are offset by what the builder already holds, so a surface can be appended to
    // others.
    std::uint32_t base = static_cast<std::uint32_t>(b.v.size());
    for (const auto& p : profile) {
        // The loop includes s == slices: the last vertex repeats the first one's position but has
        // u = 1, so the texture does not run backwards across the closing slice.
        for (int s = 0; s <= slices; ++s) {
            float u = static_cast<float>(s) / slices;
            float a = u * glm::two_pi<float>();
            glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
            glm::vec3 normal = glm::normalize(dir * p.normal.x + glm::vec3(0, p.normal.y, 0));
            b.Add(dir * p.r + glm::vec3(0, p.y, 0), normal, {u, p.vCoord});
        }
    }
    std::uint32_t row = slices + 1;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < slices; ++s) {
            std::uint32_t a = base + i * row + s, c = a + row;
            // At a pole the whole ring falls on one point, so the triangle with two corners on
            // that ring has no area and is left out. A sphere of 32 slices and 16 stacks thus has
            // 1024 − 64 = 960 triangles.
            bool degenerateLow = profile[i].r < 1e-6f, degenerateHigh = profile[i + 1].r < 1e-6f;
            if (!degenerateLow) b.Tri(a, a + 1, c + 1);
            if (!degenerateHigh) b.Tri(a, c + 1, c);
        }
    }
}

// A flat cap as a fan around a centre vertex. Its rim is separate from the side wall's ring,
// because the cap needs ±Y normals where the wall needs radial ones.
void Disc(Builder& b, float radius, float y, bool up, int slices) {
    glm::vec3 normal(0, up ? 1.0f : -1.0f, 0);
    std::uint32_t centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    for (int s = 0; s <= slices; ++s) {
        float a = static_cast<float>(s) / slices * glm::two_pi<float>();
        b.Add({std::sin(a) * radius, y, std::cos(a) * radius}, normal,
              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    // Rim vertices start at centre + 1. The order given here faces up; for a downward disc Tri
    // reverses it.
    for (int s = 0; s < slices; ++s) b.Tri(centre, centre + 1 + s, centre + 2 + s);
}

}  // namespace

// Six separate quads give 24 vertices and 12 triangles, centred on the origin.
MeshPtr CreateBox(glm::vec3 size) {
    Builder b;
    glm::vec3 h = size * 0.5f;
    // +X, -X, +Y, -Y, +Z, -Z faces.
    b.Quad({h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0});
    b.Quad({-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-1, 0, 0});
    b.Quad({-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0});
    b.Quad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0});
    b.Quad({h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1});
    b.Quad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 0, -1});
    return b.Build("Cube");
}

MeshPtr CreateSphere(float radius, int slices, int stacks) {
    Builder b;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= stacks; ++i) {
        float t = static_cast<float>(i) / stacks;
        // Runs from the bottom pole (t = 0) to the top one (t = 1), so the texture's v rises with
        // height.
        float phi = -glm::half_pi<float>() + t * glm::pi<float>();
        profile.push_back(
            {radius * std::cos(phi), radius * std::sin(phi), {std::cos(phi), std::sin(phi)}, t});
    }
    Revolve(b, profile, slices);
    return b.Build("Sphere");
}

MeshPtr CreateCylinder(float radius, float height, int slices) {
    Builder b;
    float h = height * 0.5f;
    // Two rings with the same horizontal normal make the straight wall; the discs then close both
    // ends.
    Revolve(b, {{radius, -h, {1, 0}, 0.0f}, {radius, h, {1, 0}, 1.0f}}, slices);
    Disc(b, radius, h, true, slices);
    Disc(b, radius, -h, false, slices);
    return b.Build("Cylinder");
}

MeshPtr CreateCapsule(float radius, float height, int slices, int capStacks) {
    Builder b;
    // height includes both caps: 2 high with radius 0.5 leaves half = 0.5, a straight part 1 long.
    // A height below the diameter gives half = 0, so the shape becomes a sphere and total stays 2
    // × radius.
    float half = std::max(height * 0.5f - radius, 0.0f);
    float total = 2.0f * half + 2.0f * radius;
    std::vector<ProfilePoint> profile;
    // v follows height rather than ring number, so the texture is not squeezed into the caps: with
    // the default sizes y = −0.5 gives (−0.5 + 0.5 + 0.5) / 2 = 0.25.
    auto vAt = [&](float y) { return (y + half + radius) / total; };
    for (int i = 0; i <= capStacks; ++i) {
        float phi = -glm::half_pi<float>() + glm::half_pi<float>() * i / capStacks;
        float y = -half + radius * std::sin(phi);
        profile.push_back({radius * std::cos(phi), y, {std::cos(phi), std::sin(phi)}, vAt(y)});
    }
    // The lower cap ends and this one starts at phi = 0, at −half and +half. Revolve joins those
    // two rings into the side wall, so no separate wall is added.
    for (int i = 0; i <= capStacks; ++i) {
        float phi = glm::half_pi<float>() * i / capStacks;
        float y = half + radius * std::sin(phi);
        profile.push_back({radius * std::cos(phi), y, {std::cos(phi), std::sin(phi)}, vAt(y)});
    }
    Revolve(b, profile, slices);
    return b.Build("Capsule");
}

MeshPtr CreatePlane(float width, float depth, int divisions) {
    Builder b;
    divisions = std::max(divisions, 1);
    for (int z = 0; z <= divisions; ++z)
        for (int x = 0; x <= divisions; ++x) {
            float u = static_cast<float>(x) / divisions, w = static_cast<float>(z) / divisions;
            // Both texture axes run against the position, so (0, 0) lies at the +X, +Z corner.
            b.Add({(u - 0.5f) * width, 0.0f, (w - 0.5f) * depth}, {0, 1, 0}, {1.0f - u, 1.0f - w});
        }
    // Each row holds one vertex more than it has cells: 10 divisions give 11 × 11 = 121 vertices
    // and 200 triangles.
    std::uint32_t row = divisions + 1;
    for (int z = 0; z < divisions; ++z)
        for (int x = 0; x < divisions; ++x) {
            std::uint32_t a = z * row + x;
            b.Tri(a, a + 1, a + row + 1);
            b.Tri(a, a + row + 1, a + row);
        }
    return b.Build("Plane");
}

MeshPtr CreateQuad(float width, float height) {
    Builder b;
    float w = width * 0.5f, h = height * 0.5f;
    b.Quad({-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}, {0, 0, -1});
    return b.Build("Quad");
}

MeshPtr CreateWedge(glm::vec3 size) {
    Builder b;
    glm::vec3 h = size * 0.5f;
    // Bottom, back (+Z, full height), slope from the low front edge to the high back edge, two sides.
    b.Quad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0});
    b.Quad({h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1});
    // Perpendicular to the ramp's direction (0, size.y, size.z), and pointing up and forward to
    // −Z; a unit wedge gives about (0, 0.71, −0.71).
    glm::vec3 slope = glm::normalize(glm::vec3(0.0f, size.z, -size.y));
    b.Quad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, slope);
    // Both sides list their corners in the same order, which faces −X; Tri reverses it for the +X
    // side.
    for (float sx : {h.x, -h.x}) {
        glm::vec3 normal(sx > 0 ? 1.0f : -1.0f, 0, 0);
        auto a = b.Add({sx, -h.y, -h.z}, normal, {0, 0});
        auto c = b.Add({sx, -h.y, h.z}, normal, {1, 0});
        auto d = b.Add({sx, h.y, h.z}, normal, {1, 1});
        b.Tri(a, c, d);
    }
    return b.Build("Wedge");
}

MeshPtr Create(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return CreateBox();
        case PrimitiveType::Sphere:
            return CreateSphere();
        case PrimitiveType::Cylinder:
            return CreateCylinder();
        case PrimitiveType::Capsule:
            return CreateCapsule();
        case PrimitiveType::Plane:
            return CreatePlane();
        case PrimitiveType::Quad:
            return CreateQuad();
        case PrimitiveType::Wedge:
            return CreateWedge();
        // With 12 slices and 6 stacks it has 120 triangles. It is renamed because CreateSphere
        // names its result "Sphere".
        case PrimitiveType::LowSphere: {
            MeshPtr mesh = CreateSphere(0.5f, 12, 6);
            mesh->name = "LowSphere";
            return mesh;
        }
    }
    return CreateBox();
}

// Meshes are made on first request and held for the rest of the program. A change made through one
// user shows for all others. The array is indexed by the enum value, so a new PrimitiveType needs
// a larger array.
const MeshPtr& GetShared(PrimitiveType type) {
    static std::array<MeshPtr, 8> shared;
    auto& slot = shared[static_cast<std::size_t>(type)];
    if (!slot) slot = Create(type);
    return slot;
}

// Matches the exact spelling, case included, and leaves out untouched when nothing matches.
bool TypeFromName(std::string_view name, PrimitiveType& out) {
    struct Entry {
        std::string_view name;
        PrimitiveType type;
    };
    static constexpr Entry table[] = {
        {"Cube", PrimitiveType::Cube},       {"Box", PrimitiveType::Cube},
        {"Sphere", PrimitiveType::Sphere},   {"Cylinder", PrimitiveType::Cylinder},
        {"Capsule", PrimitiveType::Capsule}, {"Plane", PrimitiveType::Plane},
        {"Quad", PrimitiveType::Quad},       {"Wedge", PrimitiveType::Wedge},
        {"Ramp", PrimitiveType::Wedge},      {"LowSphere", PrimitiveType::LowSphere},
    };
    for (const auto& e : table)
        if (e.name == name) {
            out = e.type;
            return true;
        }
    return false;
}

}  // namespace engine::MeshPrimitives
