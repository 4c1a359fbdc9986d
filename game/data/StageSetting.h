// StageSetting: the node and template names a stage template is built from.
#pragma once

namespace game {

struct StageSetting {
    static constexpr const char* EndPoint = "EndPoint";
    static constexpr const char* PartStartName = "Part_";
    static constexpr const char* PatternNodeName = "pattern_";
    static constexpr const char* DeadAreaRootName = "DeadArea";
    static constexpr const char* PartStartPointName = "StartPoint";
    static constexpr const char* MachineryNodeName = "Component";
    static constexpr const char* KeepMachineryNodeName = "Keep";
    static constexpr const char* SkyboxNodeName = "Skybox";
    static constexpr const char* StageCamera = "stage_camera";
    static constexpr const char* CameraDirection = "CameraDirection";
    static constexpr const char* PaperBallAsset = "ball_kinematic_paper_02";
    static constexpr const char* WoodBallAsset = "ball_kinematic_wood_03";
    static constexpr const char* StoneBallAsset = "ball_kinematic_stone_02";

    // Asset folders of the stage templates and of the mechanism (and ball) templates.
    static constexpr const char* StageTemplateFolder = "Stage/";
    static constexpr const char* MachineryBaseFolder = "Stage/MachineryBase/";
};

}  // namespace game
