// TextInput: the platform's side of typing into a text field. The on-screen keyboard and the input
// method are asked for only while a field has the focus, told where the caret is (a phone's keyboard
// and an input method's candidate list open beside it), and report the text being composed before
// it is committed as typed text; and the clipboard. Without a platform (headless, tests) it keeps
// the same state itself, so a test can compose and paste. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace engine {

// Screen pixels, origin top-left.
struct TextInputRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TextInputRect&) const = default;
};

// What a live back end does for TextInput (the SDL one asks SDL).
class TextInputPlatform {
public:
    virtual ~TextInputPlatform() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void SetRect(const TextInputRect& rect) = 0;
    virtual std::string GetClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
};

class TextInput {
public:
    // The live platform, or null for none; the previous one is dropped. Text input is stopped.
    static void SetPlatform(std::unique_ptr<TextInputPlatform> platform);
    static void ClearPlatform(const TextInputPlatform* onlyIf);  // when its owner goes away

    // A field took the focus (keyboard shown, input method on) or lost it (both off, any
    // composition dropped). `owner` is the field: when the focus passes from one field to another,
    // the first one's Stop may come after the second one's Start and must not undo it.
    static void Start(const void* owner);
    static void Stop(const void* owner);
    static bool active();
    // Where the caret is, while active; only changes are passed on.
    static void SetRect(const TextInputRect& rect);
    static TextInputRect rect();

    // The input method's text being composed (UTF-8) and its cursor in code points; empty when
    // nothing is being composed. The back end sets it; typed (committed) text clears it.
    static const std::string& composition();
    static int compositionCursor();
    static void SetComposition(std::string text, int cursor);

    static std::string GetClipboardText();
    static void SetClipboardText(const std::string& text);

    // No platform, nothing active, composed or on the clipboard (tests).
    static void Reset();
};

}  // namespace engine
