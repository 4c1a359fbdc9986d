// A small fixed scene for picture tests: a tiled floor, a wooden ball resting on it, a sun with a
// soft shadow, the gradient sky with clouds, looked at from above and behind the ball.
#pragma once

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderDevice.h"

namespace rendertest {

// Builds the meshes and materials of a fixed scene once and writes them into a frame on request.
// Fill clears the frame, then adds one camera placed by LookFrom, the floor and ball if their
// flags are set, one directional light, and the sky. The frame receives raw pointers to what this
// struct holds, so the struct must outlive every render of that frame.
struct PictureScene {
    engine::MeshPtr floorMesh = engine::MeshPrimitives::CreatePlane(10.0f, 10.0f, 4);
    engine::MeshPtr ballMesh = engine::MeshPrimitives::CreateSphere();
    engine::MaterialPtr floorMaterial = engine::Material::Create(engine::ShaderKind::Standard, "Floor");
    engine::MaterialPtr ballMaterial = engine::Material::Create(engine::ShaderKind::Standard, "Ball");
    engine::MaterialPtr skyMaterial = engine::Material::Create(engine::ShaderKind::Sky, "Sky");
    bool withFloor = true;
    bool withBall = true;

    PictureScene() {
        floorMaterial->SetMainTexture(engine::ProceduralTextures::TiledFloor(
            {0.25f, 0.55f, 0.22f, 1.0f}, {0.18f, 0.45f, 0.16f, 1.0f}, 4, 256));
        floorMaterial->SetTextureScale("_MainTex", {2.0f, 2.0f});
        floorMaterial->SetFloat("_Glossiness", 0.2f);
        ballMaterial->SetMainTexture(engine::ProceduralTextures::WoodGrain(128));
        ballMaterial->SetFloat("_Glossiness", 0.7f);
        skyMaterial->SetMainTexture(engine::ProceduralTextures::Clouds(256, 64));
    }

    static glm::mat4 LookFrom(glm::vec3 eye, glm::vec3 target) {
        // Camera to world for a camera looking along its local +Z.
        glm::vec3 forward = glm::normalize(target - eye);
        // The view must not be vertical: the cross product with world up would then be zero and
        // have no direction to normalise.
        glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
        // Already of unit length, as both factors are unit vectors at right angles. From (0, 2.2,
        // -5) to (0, 0.8, 0) forward is about (0, -0.27, 0.96), right is (1, 0, 0) and up is about
        // (0, 0.96, 0.27).
        glm::vec3 up = glm::cross(forward, right);
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(right, 0);
        m[1] = glm::vec4(up, 0);
        m[2] = glm::vec4(forward, 0);
        m[3] = glm::vec4(eye, 1);
        return m;
    }

    void Fill(engine::FrameDescription& frame) const {
        // Clearing first lets a test fill the same frame again without doubling its cameras, draws
        // and lights.
        frame.Clear();
        engine::CameraView camera;
        camera.cameraToWorld = LookFrom({0.0f, 2.2f, -5.0f}, {0.0f, 0.8f, 0.0f});
        camera.fieldOfView = 50.0f;
        frame.cameras.push_back(camera);
        if (withFloor) {
            engine::DrawItem floor;
            floor.mesh = floorMesh.get();
            floor.material = floorMaterial.get();
            frame.draws.push_back(floor);
        }
        if (withBall) {
            engine::DrawItem ball;
            ball.mesh = ballMesh.get();
            ball.material = ballMaterial.get();
            ball.localToWorld = glm::translate(glm::mat4(1.0f), {0.0f, 0.5f, 0.0f});
            frame.draws.push_back(ball);
        }
        engine::LightItem sun;
        sun.type = engine::LightType::Directional;
        // The negative y makes the light travel mostly downwards, so the ball's shadow falls on
        // the floor.
        sun.direction = glm::normalize(glm::vec3(-0.6f, -0.7f, -0.15f));
        sun.color = {1.0f, 0.96f, 0.88f, 1.0f};
        sun.intensity = 1.0f;
        sun.shadows = engine::LightShadows::Soft;
        sun.shadowStrength = 0.9f;
        frame.lights.push_back(sun);
        frame.environment.skybox = skyMaterial.get();
        frame.environment.ambientLight = {0.45f, 0.5f, 0.55f, 1.0f};
    }
};

}  // namespace rendertest
