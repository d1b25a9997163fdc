/*
 * Reads a script of JSON lines into actions and plays them as queued input events. Parse splits
 * the text and hands each line to ParseLine, whose helpers throw LineError on the first fault;
 * Parse catches it, so one bad line rejects the whole script. While an InputScriptPlayer lives,
 * its Feed runs as an input source and passes the actions that are due to Apply, which turns
 * widget names into pointer events. The map of held sticks links a stick's first touch to its
 * later moves and its release.
 */
#include "app/InputScript.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/ResourceLoader.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace app {

using Json = nlohmann::ordered_json;

namespace {

/// Why a line is malformed; thrown inside the parser of one line only.
struct LineError {
    std::string what;
};

[[noreturn]] void Fail(std::string what) {
    throw LineError{std::move(what)};
}

const Json& Member(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) Fail(fmt::format("missing \"{}\"", key));
    return *it;
}

float Number(const Json& j, const char* key) {
    const Json& v = Member(j, key);
    if (!v.is_number()) Fail(fmt::format("\"{}\" must be a number", key));
    const auto f = v.get<float>();
    // A valid JSON number such as 1e39 does not fit a float and turns infinite, so it is refused
    // here.
    if (!std::isfinite(f)) Fail(fmt::format("\"{}\" is out of range", key));
    return f;
}

std::string Name(const Json& j, const char* key) {
    const Json& v = Member(j, key);
    // The type is tested first because get_ref throws the JSON library's own exception on a
    // non-string, which Parse does not catch.
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        Fail(fmt::format("\"{}\" must be the name of a UI object", key));
    return v.get<std::string>();
}

/// Refuses members other than "frame" and `allowed`, so a misspelt member is not silently ignored.
void OnlyMembers(const Json& j, std::initializer_list<const char*> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "frame") continue;
        bool ok = false;
        for (const char* a : allowed)
            ok = ok || it.key() == a;
        if (!ok) Fail(fmt::format("unknown member \"{}\"", it.key()));
    }
}

ScriptAction ParseLine(const Json& j) {
    if (!j.is_object()) Fail("expected a JSON object");
    ScriptAction a;
    const Json& frame = Member(j, "frame");
    // The JSON parser stores only non-negative whole numbers as unsigned, so -1, 2.5 and 2.0 all
    // fail here.
    if (!frame.is_number_unsigned() || frame.get<std::uint64_t>() < 1) Fail("\"frame\" must be a whole number from 1");
    a.frame = frame.get<std::uint64_t>();

    int kinds = 0;
    for (const char* k : {"pointer", "key", "press", "slider", "stick"})
        kinds += j.contains(k) ? 1 : 0;
    // A line with two kinds, such as "key" and "press", is refused rather than settled by the
    // order of the branches below.
    if (kinds != 1) Fail("expected exactly one of \"pointer\", \"key\", \"press\", \"slider\" or \"stick\"");

    if (j.contains("pointer")) {
        OnlyMembers(j, {"pointer", "x", "y", "id"});
        a.type = ScriptAction::Type::Pointer;
        const Json& p = j["pointer"];
        // Comparing a JSON value of another type with a string is simply false, so a number or
        // null ends in the Fail below.
        if (p == "down")
            a.pointer = eng::PointerKind::Down;
        else if (p == "up")
            a.pointer = eng::PointerKind::Up;
        else if (p == "move")
            a.pointer = eng::PointerKind::Move;
        else
            Fail("\"pointer\" must be \"down\", \"up\" or \"move\"");
        a.position = {Number(j, "x"), Number(j, "y")};
        if (auto id = j.find("id"); id != j.end()) {
            // Ids stop at 999 so that an explicit touch cannot share a finger with a gesture.
            // Without "id" the action keeps MOUSE_POINTER.
            if (!id->is_number_unsigned() || id->get<std::uint64_t>() >= GESTURE_FINGER_BASE)
                Fail(fmt::format("\"id\" must be a finger id from 0 to {}", GESTURE_FINGER_BASE - 1));
            a.pointerId = id->get<int>();
        }
    } else if (j.contains("key")) {
        OnlyMembers(j, {"key", "state"});
        a.type = ScriptAction::Type::Key;
        const Json& k = j["key"];
        std::optional<eng::Key> key = k.is_string() ? eng::ParseKey(k.get_ref<const std::string&>()) : std::nullopt;
        // The value may be of any JSON type, so it is dumped rather than read as a string; the
        // replace handler keeps dump from throwing on invalid UTF-8.
        if (!key) Fail(fmt::format("unknown key {}", k.dump(-1, ' ', false, Json::error_handler_t::replace)));
        a.key = *key;
        const Json& s = Member(j, "state");
        if (s != "down" && s != "up") Fail("\"state\" must be \"down\" or \"up\"");
        a.down = s == "down";
    } else if (j.contains("press")) {
        OnlyMembers(j, {"press"});
        a.type = ScriptAction::Type::Press;
        a.widget = Name(j, "press");
    } else if (j.contains("slider")) {
        OnlyMembers(j, {"slider", "value"});
        a.type = ScriptAction::Type::Slider;
        a.widget = Name(j, "slider");
        a.value = Number(j, "value");
    } else {
        a.widget = Name(j, "stick");
        // Holding and releasing share the "stick" member, so "release" decides which other members
        // are allowed.
        if (j.contains("release")) {
            OnlyMembers(j, {"stick", "release"});
            if (j["release"] != true) Fail("\"release\" must be true");
            a.type = ScriptAction::Type::StickRelease;
        } else {
            OnlyMembers(j, {"stick", "x", "y"});
            a.type = ScriptAction::Type::Stick;
            a.position = {Number(j, "x"), Number(j, "y")};
            if (a.position.x < -1.0f || a.position.x > 1.0f || a.position.y < -1.0f || a.position.y > 1.0f)
                Fail("a stick's \"x\" and \"y\" lie in [-1, 1]");
        }
    }
    return a;
}

} // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view name, std::string& error) {
    InputScript script;
    int lineNo = 0;
    std::size_t start = 0;
    // A final newline does not start another line, and a last line without one is still read.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank lines count too, so the reported numbers match the file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        try {
            std::string parseError;
            std::optional<Json> j = eng::ParseBoundedJson(line, parseError);
            if (!j) {
                // The line is the whole document, so its own line number says nothing.
                if (auto at = parseError.find("line 1, column"); at != std::string::npos) parseError.replace(at, 8, "");
                Fail("not JSON: " + parseError);
            }
            ScriptAction a = ParseLine(*j);
            a.line = lineNo;
            // Feed stops at the first action that is not yet due, so a smaller frame after a
            // larger one would be played late. Equal frames are fine and keep file order.
            if (!script.actions.empty() && a.frame < script.actions.back().frame)
                Fail(fmt::format("frame {} comes after frame {} (line {}); frames must not decrease", a.frame,
                                 script.actions.back().frame, script.actions.back().line));
            script.actions.push_back(std::move(a));
        } catch (const LineError& e) {
            error = fmt::format("{}:{}: {}", name, lineNo, e.what);
            return std::nullopt;
        }
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // The test is on the file stream, not on text: inserting an empty file's buffer sets the fail
    // bit on text, yet an empty file is a valid script without actions.
    if (!in || in.bad()) {
        error = fmt::format("{}: cannot read", file.string());
        return std::nullopt;
    }
    return Parse(text.str(), file.string(), error);
}

InputScriptPlayer::InputScriptPlayer(eng::World& world, eng::Input& input, InputScript script)
    : world_(world), input_(input), script_(std::move(script)) {
    // The source captures this, so the player must stay at one address and the destructor has to
    // remove it.
    source_ = input_.AddSource([this] { Feed(); });
}

InputScriptPlayer::~InputScriptPlayer() {
    input_.RemoveSource(source_);
}

void InputScriptPlayer::Feed() {
    const std::uint64_t frame = world_.GetTime().frameCount;
    // Using <= rather than == also applies lines whose frame has already passed, for example when
    // the player is created after frame 1.
    while (next_ < script_.actions.size() && script_.actions[next_].frame <= frame)
        Apply(script_.actions[next_++]);
}

void InputScriptPlayer::Queue(eng::PointerKind kind, eng::Vector2 position, int finger) {
    input_.QueueEvent(eng::InputEvent::Pointer(kind, position, finger));
}

// Returns the lowest gesture id that no held stick uses: with one stick on 1000, a press gets
// 1001. Presses and sliders queue their own Up at once, so their ids need no record and can be
// reused by the next gesture.
int InputScriptPlayer::FreeFinger() const {
    for (int finger = GESTURE_FINGER_BASE;; ++finger) {
        bool taken = false;
        for (const auto& [name, stick] : sticks_)
            taken = taken || stick.finger == finger;
        if (!taken) return finger;
    }
}

void InputScriptPlayer::Apply(const ScriptAction& a) {
    using Type = ScriptAction::Type;
    using eng::PointerKind;
    switch (a.type) {
    case Type::Pointer:
        input_.QueueEvent(eng::InputEvent::Pointer(a.pointer, a.position, a.pointerId));
        return;
    case Type::Key:
        input_.QueueEvent(eng::InputEvent::KeyChange(a.key, a.down));
        return;
    // Handled before the widget lookup, so a held stick can be let go after its widget has left
    // the screen. Bot relies on this when the stick disappears while it is aiming.
    case Type::StickRelease: {
        auto it = sticks_.find(a.widget);
        if (it == sticks_.end()) {
            world_.GetLog().Warning("input: stick '{}' is not held (line {})", a.widget, a.line);
            return;
        }
        // The finger lifts where it last moved to, so the release adds no jump.
        Queue(PointerKind::Up, it->second.position, it->second.finger);
        sticks_.erase(it);
        return;
    }
    default:
        break;
    }

    std::optional<eng::WidgetInfo> w = input_.LocateWidget(a.widget);
    if (!w) {
        world_.GetLog().Error("input: no UI object named '{}'", a.widget);
        return;
    }
    if (a.type == Type::Press) {
        const int finger = FreeFinger();
        Queue(PointerKind::Down, eng::WidgetCentre(*w), finger);
        Queue(PointerKind::Up, eng::WidgetCentre(*w), finger);
    } else if (a.type == Type::Slider) {
        const int finger = FreeFinger();
        const eng::Vector2 to = eng::SliderPoint(*w, a.value);
        // The drag starts at the handle's present place, taken from the widget's current value,
        // and goes to the new one within the same frame.
        Queue(PointerKind::Down, eng::SliderPoint(*w, w->value), finger);
        Queue(PointerKind::Move, to, finger);
        Queue(PointerKind::Up, to, finger);
    } else {
        const eng::Vector2 to = eng::StickPoint(*w, a.position);
        auto it = sticks_.find(a.widget);
        // Only the first line for a stick puts a finger down, at the centre; later ones move that
        // same finger, so the stick stays held across frames until its release. Bot steers this
        // way, with a new deflection each time it aims.
        if (it == sticks_.end()) {
            const int finger = FreeFinger();
            Queue(PointerKind::Down, eng::WidgetCentre(*w), finger);
            it = sticks_.emplace(a.widget, HeldStick{finger, eng::WidgetCentre(*w)}).first;
        }
        Queue(PointerKind::Move, to, it->second.finger);
        // Kept for the Up event, which needs the finger's last position.
        it->second.position = to;
    }
}

} // namespace app
