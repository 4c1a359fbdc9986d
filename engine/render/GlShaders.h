// GLSL sources of the GL back end's programs. Internal to the GL back end.
#pragma once

namespace engine::GlShaders {
extern const char* const meshVertex;  // shared by the lit and unlit programs
extern const char* const standardFragment;
extern const char* const unlitFragment;
extern const char* const skyVertex;
extern const char* const skyFragment;
extern const char* const lineVertex;
extern const char* const lineFragment;
extern const char* const overlayVertex;
extern const char* const overlayFragment;
extern const char* const shadowVertex;
extern const char* const shadowFragment;
}  // namespace engine::GlShaders
