#include "game/mechanisms/sounds/TriggerSound.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/audio/AudioManager.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(TriggerSound, BaseMachinery) {}

void TriggerSound::OnInit(PartManager* mgr, PartEntity* pe) {
    BaseMachinery::OnInit(mgr, pe);
    audioSource = gameObject()->GetComponent<engine::AudioSource>();
    // A source placed in a template belongs to the effects like any other: the sound switch and
    // volume govern it.
    engine::AudioSource* source = audioSource.Get();
    AudioManager* audio = AudioManager::Existing();
    if (source && !source->outputAudioMixerGroup && audio && audio->sound())
        source->outputAudioMixerGroup = audio->sound()->mixer();
    lastPos = transform()->position();
}

void TriggerSound::OnTriggerStay(engine::Collider* other) {
    if (!MachineryTests::IsPlayer(other)) return;
    glm::vec3 position = transform()->position();
    if (engine::AudioSource* source = audioSource.Get()) {
        // Exact comparison on purpose: a part at rest is written the very same position each step.
        if (position == lastPos)
            source->Stop();
        else if (!source->isPlaying())
            source->Play();
    }
    lastPos = position;
}

void TriggerSound::OnTriggerExit(engine::Collider* other) {
    if (!MachineryTests::IsPlayer(other)) return;
    if (engine::AudioSource* source = audioSource.Get()) source->Stop();
}

void TriggerSound::CheckMachineryValid(MachineryReport& report) {
    if (!gameObject()->GetComponent<engine::AudioSource>())
        report.Problem("", "no AudioSource on its object: it has nothing to play");
}

}  // namespace game
