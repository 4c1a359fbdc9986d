// The text-entry state, with or without a live platform behind it.
#include "engine/input/TextInput.h"

#include <utility>

namespace engine {

namespace {
struct TextInputGlobals {
    std::unique_ptr<TextInputPlatform> platform;
    bool active = false;
    const void* owner = nullptr;
    TextInputRect rect;
    std::string composition;
    int compositionCursor = 0;
    std::string clipboard;  // without a platform
};
// Built on first use, so a call from another file's static initialiser finds it ready.
TextInputGlobals& G() {
    static TextInputGlobals g;
    return g;
}
}  // namespace

// A former platform is destroyed by the move without a call to its Stop.
void TextInput::SetPlatform(std::unique_ptr<TextInputPlatform> platform) {
    TextInputGlobals& g = G();
    g.platform = std::move(platform);
    g.active = false;
    g.composition.clear();
    // Brings the new platform in line with active being false.
    if (g.platform) g.platform->Stop();
}

// A back end that is going away names its own platform, so one installed since then stays.
void TextInput::ClearPlatform(const TextInputPlatform* onlyIf) {
    if (G().platform.get() == onlyIf) SetPlatform(nullptr);
}

// If another owner takes over while entry is active, the platform keeps running and is not started
// twice.
void TextInput::Start(const void* owner) {
    TextInputGlobals& g = G();
    if (g.active && g.owner != owner) g.composition.clear();  // the last field's composition ends
    g.owner = owner;
    if (g.active) return;
    g.active = true;
    // Forgets the last field's place, so a new field at the same spot still has its rectangle
    // passed on.
    g.rect = {};
    if (g.platform) g.platform->Start();
}

void TextInput::Stop(const void* owner) {
    TextInputGlobals& g = G();
    // Only the current owner can stop: after Start(a), Start(b), Stop(a), entry stays on for b.
    if (!g.active || g.owner != owner) return;
    g.active = false;
    g.owner = nullptr;
    g.composition.clear();
    g.compositionCursor = 0;
    if (g.platform) g.platform->Stop();
}

bool TextInput::active() {
    return G().active;
}

void TextInput::SetRect(const TextInputRect& rect) {
    TextInputGlobals& g = G();
    // Callers may set the rectangle every frame; only a change reaches the platform.
    if (!g.active || rect == g.rect) return;
    g.rect = rect;
    if (g.platform) g.platform->SetRect(rect);
}

TextInputRect TextInput::rect() {
    return G().rect;
}

const std::string& TextInput::composition() {
    return G().composition;
}

int TextInput::compositionCursor() {
    return G().compositionCursor;
}

void TextInput::SetComposition(std::string text, int cursor) {
    TextInputGlobals& g = G();
    g.composition = std::move(text);
    g.compositionCursor = cursor < 0 ? 0 : cursor;
}

std::string TextInput::GetClipboardText() {
    TextInputGlobals& g = G();
    return g.platform ? g.platform->GetClipboardText() : g.clipboard;
}

void TextInput::SetClipboardText(const std::string& text) {
    TextInputGlobals& g = G();
    if (g.platform)
        g.platform->SetClipboardText(text);
    else
        g.clipboard = text;
}

void TextInput::Reset() {
    TextInputGlobals& g = G();
    g.platform.reset();
    g = TextInputGlobals{};
}

}  // namespace engine
