/*
 * Maps a linear 0-1 volume onto a mixer's decibel parameter and keeps a mute state on top of it.
 * While the group is muted, the volume getter and setter work on volumeBeforeMute and leave the
 * mixer alone; otherwise they go straight to the mixer. The fading mute is a tween that lowers the
 * mixer step by step and switches to the muted state only once it completes.
 */
#include "game/audio/AudioGroupController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tweens.h"
#include "engine/audio/AudioMixer.h"

namespace game {

AudioGroupController::AudioGroupController(std::shared_ptr<engine::AudioMixer> masterMixer,
                                           std::shared_ptr<engine::AudioMixerGroup> group,
                                           std::string parameter)
    : master(std::move(masterMixer)), volumeParameterName(std::move(parameter)), _mixer(std::move(group)) {
    volumeBeforeMute = ReadVolume();
    _muted = volumeBeforeMute == 0.0f;
}

// The flag goes false before the fade is killed, so a tween callback that still runs finds it and
// leaves this object alone.
AudioGroupController::~AudioGroupController() {
    *_alive = false;
    StopFade();
}

float AudioGroupController::ReadVolume() const {
    float decibels = UpperVolumeBound;
    if (!master || !master->GetFloat(volumeParameterName, decibels)) return 1.0f;
    // -20 dB reads as (-20 + 80) / 80 = 0.75; levels outside the bounds are clamped.
    return std::clamp((decibels - LowerVolumeBound) / (UpperVolumeBound - LowerVolumeBound), 0.0f, 1.0f);
}

void AudioGroupController::WriteVolume(float value) {
    if (!master) return;
    master->SetFloat(volumeParameterName, LowerVolumeBound + (UpperVolumeBound - LowerVolumeBound) * value);
}

void AudioGroupController::StopFade() {
    if (_fade.IsActive()) _fade.Kill();
}

float AudioGroupController::volume() const {
    return _muted ? volumeBeforeMute : ReadVolume();
}

void AudioGroupController::volume(float value) {
    value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    if (_muted) {
        volumeBeforeMute = value;
        return;
    }
    // A volume set while a fade-out runs wins: the player asked for it after the fade began.
    StopFade();
    WriteVolume(value);
}

void AudioGroupController::muted(bool value) {
    if (value == _muted) return;
    StopFade();
    if (value) {
        volumeBeforeMute = ReadVolume();
        WriteVolume(0.0f);
    } else {
        WriteVolume(volumeBeforeMute);
    }
    _muted = value;
}

void AudioGroupController::Mute(float dt) {
    if (_muted || _fade.IsActive()) return;
    float v = ReadVolume();
    if (dt > 0.0f && v > 0.0f) {
        // The fade is unscaled: a paused game (time scale 0) still silences its music.
        std::weak_ptr<bool> alive = _alive;
        // dt is the time of a fade from full volume: from 0.6 with dt 0.5 it lasts 0.3, so the
        // slope is the same from any start.
        _fade = engine::Tweens::Float(v, 0.0f, dt * v,
                                      [this, alive](float x) {
                                          if (auto a = alive.lock(); a && *a) WriteVolume(x);
                                      })
                    .SetEase(engine::Ease::Linear)
                    .SetUpdate(true)
                    .OnComplete([this, alive, v] {
                        if (auto a = alive.lock(); !a || !*a) return;
                        // The mixer is already silent here, so the volume to restore must come
                        // from v, captured before the fade.
                        volumeBeforeMute = v;
                        _muted = true;
                    });
    } else {
        volumeBeforeMute = v;
        WriteVolume(0.0f);
        _muted = true;
    }
}

}  // namespace game
