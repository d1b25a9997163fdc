/*
 * Translates component fields to and from JSON through two visitors that share the same set of
 * typed methods. The reader's methods look up their JSON member, check its shape and hand on a
 * value through Push, or SkipField when the member is missing or wrong; errors go to the context
 * with a JSON Pointer to the spot. Its frames track which object or array element is being read
 * and which names were asked for, so leftover members can be reported as unknown. The writer keeps
 * a stack of open JSON containers and adds each value to the top one. Arrays and structs in both
 * recurse by letting their slot call the visitor again.
 */
#include "engine/scene/JsonFields.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace eng {

using Json = nlohmann::ordered_json;

// Escapes a key for use in a JSON Pointer, where '/' separates segments and '~' starts an escape.
// Working character by character keeps the result unambiguous: "a/b~1" becomes "a~1b~01".
std::string JsonPointerSegment(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// The value must be a number. Converting a double outside float's range is undefined behaviour, so
// such values become infinities first: 1e39 gives infinity, -1e39 negative infinity.
float JsonToFloat(const Json& number) {
    double d = number.get<double>();
    constexpr double MAX = std::numeric_limits<float>::max();
    if (d > MAX) return std::numeric_limits<float>::infinity();
    if (d < -MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// A wrong length fails before anything is written, which lets callers try one length after another
// on the same buffer. A non-number further in leaves the earlier entries of out already
// overwritten.
bool ReadJsonNumbers(const Json& json, std::size_t count, float* out) {
    if (!json.is_array() || json.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!json[i].is_number()) return false;
        out[i] = JsonToFloat(json[i]);
    }
    return true;
}

// Accepts whole numbers in any JSON notation: 3 and 3.0 both give 3, while 3.5 is NotInteger. The
// value of out is meaningful only with Ok, since the last check can fail after out is set. hi must
// not be negative, because it is compared as unsigned.
JsonIntRead ReadJsonInt(const Json& json, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    // Tested first because the library also counts unsigned values as integers, and one above the
    // signed 64-bit maximum would wrap if read as signed.
    if (json.is_number_unsigned()) {
        auto u = json.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return JsonIntRead::OutOfRange;
        out = static_cast<std::int64_t>(u);
    } else if (json.is_number_integer()) {
        out = json.get<std::int64_t>();
    } else if (json.is_number_float()) {
        double d = json.get<double>();
        // Written as a negated equality so that NaN, which equals nothing, is refused too.
        // Infinity passes this test and falls to the range check.
        if (!(d == std::floor(d))) return JsonIntRead::NotInteger;
        if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi))) return JsonIntRead::OutOfRange;
        out = static_cast<std::int64_t>(d);
    } else {
        return JsonIntRead::NotInteger;
    }
    return out < lo || out > hi ? JsonIntRead::OutOfRange : JsonIntRead::Ok;
}

namespace {

/// The only member of `{"key": "text"}`, or null when `j` has another shape.
const std::string* SingleString(const Json& j, const char* key) {
    // The size test refuses extra members, so {"ref": "a", "x": 1} gives null. The returned
    // pointer refers into j and lives no longer than it.
    if (!j.is_object() || j.size() != 1) return nullptr;
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return nullptr;
    return it->get_ptr<const std::string*>();
}

std::string EnumNames(const EnumInfo& info) {
    std::string out;
    for (auto& [n, v] : info.values) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

} // namespace

// JsonFieldReader

void JsonFieldReader::ReadComponent(const TypeInfo& type, Component& instance, const Json& json,
                                    const std::string& pointer, std::initializer_list<std::string_view> reserved) {
    // State left from an earlier component is dropped. Resetting the count alone keeps the strings
    // in visited_ for reuse.
    frames_.clear();
    visitedTop_ = 0;
    path_ = pointer;
    type_ = &type;
    PushFrame(&json, false);
    if (type.visitFields) type.visitFields(instance, *this);
    // Must come after the visit, which records the known names, and before PopFrame, which forgets
    // them. A type without visitFields gets an error for each member that is not reserved.
    CheckMembers(reserved);
    PopFrame();
    type_ = nullptr;
}

// The lookup goes by name alone, so without the frame test a nested field would pick up the range
// of a component field with the same name.
const FieldRange* JsonFieldReader::RangeOf(std::string_view name) const {
    // Ranges are declared for a component's own fields, not for members of nested structs or array elements.
    if (!type_ || frames_.size() != 1 || frames_.back().element) return nullptr;
    return type_->FindRange(name);
}

// The names taken in this frame occupy visited_ from the current top onwards, above those of the
// enclosing frames.
void JsonFieldReader::PushFrame(const Json* json, bool element) {
    frames_.push_back(Frame{json, element, visitedTop_});
}

void JsonFieldReader::PopFrame() {
    const Frame& f = frames_.back();
    // Read before pop_back, which ends the life of f. Lowering the top hands the slots back to the
    // enclosing frame.
    visitedTop_ = f.visitedBegin;
    frames_.pop_back();
}

// Reports the members of the current frame's object that nobody asked for, such as misspelt ones.
// The frame must hold an object, as key() is not available on other iterators.
void JsonFieldReader::CheckMembers(std::initializer_list<std::string_view> reserved) {
    const Frame& f = frames_.back();
    for (auto it = f.json->begin(); it != f.json->end(); ++it) {
        const std::string& key = it.key();
        bool known = false;
        for (auto r : reserved)
            known = known || r == key;
        // Starts at this frame's first name, so a name known only to an enclosing object does not
        // excuse a member here.
        for (std::size_t i = f.visitedBegin; i < visitedTop_ && !known; ++i)
            known = visited_[i] == key;
        if (!known) context_.Error(path_ + "/" + JsonPointerSegment(key), fmt::format("unknown field '{}'", key));
    }
}

// Finds the JSON for the field being visited. An array element is the value itself, so its name is
// ignored; in an object the name is recorded even when the member is absent and null is returned.
const Json* JsonFieldReader::Take(std::string_view name) {
    const Frame& f = frames_.back();
    if (f.element) {
        field_ = {};
        return f.json;
    }
    // visited_ grows only when all its strings are in use; otherwise an old one is overwritten and
    // its buffer reused.
    if (visitedTop_ == visited_.size())
        visited_.emplace_back(name);
    else
        visited_[visitedTop_].assign(name);
    ++visitedTop_;
    field_ = name;
    auto it = f.json->find(name);
    return it == f.json->end() ? nullptr : &*it;
}

// Points at the field of the latest Take. With path_ "/a", field "b/c" and suffix "/1" the result
// is "/a/b~1c/1". For an array element path_ already ends in the index, so no name is added.
std::string JsonFieldReader::FieldPointer(std::string_view suffix) const {
    std::string p = path_;
    if (!frames_.back().element) {
        p += '/';
        p += JsonPointerSegment(field_);
    }
    p += suffix;
    return p;
}

// Pushes SkipField along with the error, so a bad field still yields an item just as a missing one
// does.
void JsonFieldReader::Fail(std::string message) {
    context_.Error(FieldPointer(), std::move(message));
    Push(SkipField{});
}

// Shows the pattern of the methods below: an absent member is skipped without an error, a wrong
// one fails. The field itself is not touched here, as its parameter has no name; the value travels
// through Push.
void JsonFieldReader::Bool(std::string_view name, bool&) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    if (!j->is_boolean()) return Fail("expected true or false");
    Push(j->get<bool>());
}

void JsonFieldReader::Int(std::string_view name, std::int32_t&) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    std::int64_t v = 0;
    // The bounds passed in make the narrowing cast below exact.
    switch (ReadJsonInt(*j, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), v)) {
    case JsonIntRead::Ok:
        return Push(static_cast<std::int32_t>(v));
    case JsonIntRead::NotInteger:
        return Fail("expected an integer");
    case JsonIntRead::OutOfRange:
        return Fail("integer out of range (-2147483648 to 2147483647)");
    }
}

void JsonFieldReader::Float(std::string_view name, float&) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    if (!j->is_number()) return Fail("expected a number");
    // The range is tested on the converted float, the value that will be pushed, so 1e39 is judged
    // as infinity.
    const float v = JsonToFloat(*j);
    if (const FieldRange* range = RangeOf(name); range && !range->Holds(v)) return Fail(range->Describe());
    Push(v);
}

void JsonFieldReader::String(std::string_view name, std::string&) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    if (!j->is_string()) return Fail("expected a string");
    Push(j->get<std::string>());
}

void JsonFieldReader::Vec2(std::string_view name, Vector2&) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    float f[2];
    if (!ReadJsonNumbers(*j, 2, f)) return Fail("expected an array of 2 numbers");
    Push(Vector2{f[0], f[1]});
}

void JsonFieldReader::Vec3(std::string_view name, Vector3&) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    float f[3];
    if (!ReadJsonNumbers(*j, 3, f)) return Fail("expected an array of 3 numbers");
    if (const FieldRange* range = RangeOf(name))
        for (int i = 0; i < 3; ++i)
            if (!range->Holds(f[i])) {
                // Reported directly rather than through Fail, so the pointer names the offending
                // number: "/1" for y. The first one out of range ends the read, and the whole
                // vector is skipped.
                context_.Error(FieldPointer("/" + std::to_string(i)), range->Describe());
                return Push(SkipField{});
            }
    Push(Vector3{f[0], f[1], f[2]});
}

void JsonFieldReader::Quat(std::string_view name, Quaternion&) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    float f[4];
    // The length chooses the form: [0, 90, 0] is read as Euler angles, while four numbers are
    // taken as a quaternion and normalized, so they need not have unit length.
    if (ReadJsonNumbers(*j, 3, f)) return Push(Quaternion::Euler(f[0], f[1], f[2]));
    if (ReadJsonNumbers(*j, 4, f)) return Push(Quaternion::Normalize({f[0], f[1], f[2], f[3]}));
    Fail("expected an array of 3 numbers (Euler degrees) or 4 (quaternion x, y, z, w)");
}

void JsonFieldReader::Col(std::string_view name, Color&) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    if (j->is_string()) {
        if (auto c = Color::FromHex(j->get_ref<const std::string&>())) return Push(*c);
    } else {
        // Alpha starts at 1 and the three-number form leaves it alone, so [1, 0, 0] becomes (1, 0,
        // 0, 1).
        float f[4] = {0, 0, 0, 1};
        if (ReadJsonNumbers(*j, 3, f) || ReadJsonNumbers(*j, 4, f)) return Push(Color{f[0], f[1], f[2], f[3]});
    }
    Fail("expected a color: [r, g, b], [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\"");
}

void JsonFieldReader::Curve(std::string_view name, AnimationCurve&) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    const char* shape = "expected a curve: {\"keys\": [[time, value, inTangent, outTangent], ...]}";
    // contains must precede the lookup, because operator[] on a const object requires the key to
    // exist.
    if (!j->is_object() || j->size() != 1 || !j->contains("keys") || !(*j)["keys"].is_array()) return Fail(shape);
    const Json& keys = (*j)["keys"];
    std::vector<Keyframe> frames;
    frames.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        float f[4];
        if (!ReadJsonNumbers(keys[i], 4, f)) {
            // One malformed key discards the whole curve, with the pointer naming that key. An
            // empty list is accepted and gives a curve without keys.
            context_.Error(FieldPointer("/keys/" + std::to_string(i)),
                           "expected a key: [time, value, inTangent, outTangent]");
            return Push(SkipField{});
        }
        frames.push_back(Keyframe{f[0], f[1], f[2], f[3]});
    }
    Push(AnimationCurve(std::move(frames)));
}

void JsonFieldReader::Enum(std::string_view name, EnumSlot& slot) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    const EnumInfo& info = slot.Info();
    // Only names are accepted, not numbers; the message lists them so the author of the data can
    // pick one.
    if (!j->is_string()) return Fail(fmt::format("expected the name of a {} value ({})", info.name, EnumNames(info)));
    std::int64_t v = 0;
    const std::string& text = j->get_ref<const std::string&>();
    if (!info.Parse(text, v))
        return Fail(fmt::format("unknown {} value '{}' (allowed: {})", info.name, text, EnumNames(info)));
    Push(EnumValue{v});
}

void JsonFieldReader::Reference(std::string_view name, RefSlot& slot) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    // Null is a value of its own: it pushes an empty target, whereas an absent member pushes
    // SkipField.
    if (j->is_null()) return Push(RefTarget{});
    const std::string* id = SingleString(*j, "ref");
    if (!id) return Fail("expected a reference: {\"ref\": \"id\"} or null");
    std::string problem;
    RefTarget target = context_.ResolveRef(*id, slot.Target(), problem);
    // The problem text decides failure, not the target, so an empty target without a problem is
    // still pushed.
    if (!problem.empty()) return Fail(std::move(problem));
    Push(target);
}

void JsonFieldReader::Template(std::string_view name, TemplateRef&) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    if (j->is_null()) return Push(TemplateValue{});
    const std::string* path = SingleString(*j, "template");
    if (!path) return Fail("expected a template: {\"template\": \"path\"} or null");
    std::string problem = context_.CheckTemplate(*path);
    if (!problem.empty()) return Fail(std::move(problem));
    // The path was checked but nothing is loaded by this method, so only the path is filled in.
    Push(TemplateValue{*path, nullptr});
}

void JsonFieldReader::AssetField(std::string_view name, AssetSlot& slot) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    if (j->is_null()) return Push(AssetValue{});
    const std::string* path = SingleString(*j, "asset");
    if (!path) return Fail("expected an asset: {\"asset\": \"path\"} or null");
    std::string problem;
    auto asset = context_.LoadAsset(slot.AssetType(), *path, problem);
    // Here a null asset marks the failure, and the problem text may be empty, hence the fallback
    // message.
    if (!asset) return Fail(problem.empty() ? std::string("no such asset") : std::move(problem));
    Push(AssetValue{*path, std::move(asset), true});
}

void JsonFieldReader::Array(std::string_view name, ArraySlot& slot) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    if (!j->is_array()) return Fail("expected an array");
    // The length goes ahead of the elements. Each element is then visited in order, and even a bad
    // one pushes at least SkipField.
    Push(ArrayLength{j->size()});
    std::size_t base = path_.size();
    // In an array within an array path_ already ends in the outer index, so adding the name would
    // give a wrong pointer.
    if (!frames_.back().element) {
        path_ += '/';
        path_ += JsonPointerSegment(name);
    }
    std::size_t field = path_.size();
    for (std::size_t i = 0; i < j->size(); ++i) {
        // Cuts off the previous index before adding the next: "/points/9" goes back to "/points"
        // and then becomes "/points/10".
        path_.resize(field);
        path_ += '/';
        path_ += std::to_string(i);
        // Marks the frame as an element, so the visit below gets this JSON value whatever name it
        // asks for.
        PushFrame(&(*j)[i], true);
        slot.VisitPrototype(name, *this);
        PopFrame();
    }
    path_.resize(base);
}

void JsonFieldReader::Struct(std::string_view name, StructSlot& slot) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    if (!j->is_object()) return Fail("expected an object");
    // Pushed before the members, which follow as items of their own. A struct of the wrong shape
    // pushes only SkipField and none of its members are visited.
    Push(EnterStruct{});
    std::size_t base = path_.size();
    if (!frames_.back().element) {
        path_ += '/';
        path_ += JsonPointerSegment(name);
    }
    PushFrame(j, false);
    slot.VisitFields(*this);
    // Reserved names apply to the component's top level only, so a nested object gets none.
    CheckMembers({});
    PopFrame();
    path_.resize(base);
}

bool JsonFieldReader::ReadBinding(const Json& json, const std::string& pointer, BindingKind eventArgument,
                                  BindingsValue::Item& out) {
    if (!json.is_object()) {
        context_.Error(pointer, "expected a binding: {\"target\": {\"ref\": \"id\"}, \"operation\": \"name\"}");
        return false;
    }
    // Remembers a fault while checking goes on, so that unknown members and problems with target
    // and operation are reported together. The success paths further down return it instead of
    // true.
    bool ok = true;
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "target" && it.key() != "operation" && it.key() != "argument") {
            context_.Error(pointer + "/" + JsonPointerSegment(it.key()), fmt::format("unknown member '{}'", it.key()));
            ok = false;
        }
    const std::string* id = nullptr;
    if (auto t = json.find("target"); t == json.end()) {
        context_.Error(pointer, "a binding needs a \"target\"");
        ok = false;
    } else if (!(id = SingleString(*t, "ref"))) {
        context_.Error(pointer + "/target", "expected a reference: {\"ref\": \"id\"}");
        ok = false;
    }
    const std::string* name = nullptr;
    if (auto o = json.find("operation"); o == json.end()) {
        context_.Error(pointer, "a binding needs an \"operation\"");
        ok = false;
    } else if (!o->is_string()) {
        context_.Error(pointer + "/operation", "expected the name of an operation");
        ok = false;
    } else {
        name = o->get_ptr<const std::string*>();
    }
    // Resolving needs both parts. Whichever is missing has already been reported above.
    if (!id || !name) return false;

    std::string problem;
    bool operationFault = false;
    const BindableOperation* op = nullptr;
    // A null op means failure. operationFault then chooses whether the error points at the
    // operation or the target, and an empty problem adds no error here.
    out.target = context_.ResolveBinding(*id, *name, op, problem, operationFault);
    if (!op) {
        if (!problem.empty()) context_.Error(pointer + (operationFault ? "/operation" : "/target"), std::move(problem));
        return false;
    }
    out.operation = op;

    const BindingKind param = op->parameter;
    auto argument = json.find("argument");
    const std::string at = pointer + "/argument";
    // An operation without a parameter refuses even a null argument, since the member's mere
    // presence is tested.
    if (param == BindingKind::None) {
        out.source = Binding::Source::None;
        if (argument != json.end()) {
            context_.Error(at, fmt::format("'{}' takes no argument", op->name));
            return false;
        }
        return ok;
    }
    if (argument == json.end()) {
        context_.Error(pointer, fmt::format("'{}' takes {}: give \"argument\": \"event\" or {{\"constant\": ...}}",
                                            op->name, BindingKindName(param)));
        return false;
    }
    // A bare "event" stands for the event's own argument, which is why literal text has to be
    // wrapped: {"constant": "event"} passes the word itself.
    if (argument->is_string() && argument->get_ref<const std::string&>() == "event") {
        if (eventArgument == BindingKind::None) {
            context_.Error(
                at, fmt::format("the event passes no argument; '{}' takes {}", op->name, BindingKindName(param)));
            return false;
        }
        // The kinds must match exactly; an Int event is not converted for an operation that takes
        // a Float.
        if (eventArgument != param) {
            context_.Error(at, fmt::format("the event passes {}; '{}' takes {}", BindingKindName(eventArgument),
                                           op->name, BindingKindName(param)));
            return false;
        }
        out.source = Binding::Source::Event;
        return ok;
    }
    if (!argument->is_object() || argument->size() != 1 || !argument->contains("constant")) {
        context_.Error(at, "expected \"event\" or {\"constant\": value}");
        return false;
    }
    const Json& c = (*argument)["constant"];
    out.source = Binding::Source::Constant;
    const std::string cat = at + "/constant";
    // A value of the wrong kind breaks out to the shared error at the end, as does a parameter
    // kind that has no constant form.
    switch (param) {
    case BindingKind::Bool:
        if (!c.is_boolean()) break;
        out.constant = c.get<bool>();
        return ok;
    case BindingKind::Int: {
        std::int64_t v = 0;
        if (ReadJsonInt(c, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), v) !=
            JsonIntRead::Ok)
            break;
        out.constant = static_cast<std::int32_t>(v);
        return ok;
    }
    case BindingKind::Float:
        // Whole numbers count as numbers too, so 2 is accepted and stored as 2.0.
        if (!c.is_number()) break;
        out.constant = JsonToFloat(c);
        return ok;
    case BindingKind::String:
        if (!c.is_string()) break;
        out.constant = c.get<std::string>();
        return ok;
    default:
        break;
    }
    context_.Error(cat, fmt::format("expected {} ('{}' takes it)", BindingKindName(param), op->name));
    return false;
}

void JsonFieldReader::Bindings(std::string_view name, BoundEventBase& event) {
    const Json* j = Take(name);
    if (!j) return Push(SkipField{});
    if (!j->is_array())
        return Fail("expected an array of bindings: [{\"target\": {\"ref\": \"id\"}, \"operation\": \"name\"}, ...]");
    // ReadBinding takes its pointer as an argument, so path_ and the frames stay as they are,
    // unlike in Array.
    const std::string at = FieldPointer();
    BindingsValue v;
    bool ok = true;
    for (std::size_t i = 0; i < j->size(); ++i) {
        BindingsValue::Item item;
        if (ReadBinding((*j)[i], at + "/" + std::to_string(i), event.ArgumentKind(), item))
            v.items.push_back(std::move(item));
        else
            ok = false;
    }
    // All or nothing: one bad binding discards the list, but the loop has run to the end, so
    // errors in later bindings are reported as well. An empty array is valid and pushes an empty
    // list.
    if (!ok) return Push(SkipField{});
    Push(std::move(v));
}

// JsonFieldWriter

JsonFieldWriter::JsonFieldWriter(RefWriter refToJson) : refToJson_(std::move(refToJson)) {
    // The root object stays at the bottom of the stack. Array and Struct pop just what they
    // pushed, so back() has a container to refer to.
    stack_.push_back(Json::object());
}

Json JsonFieldWriter::Number(float v) {
    // JSON has no notation for infinity or NaN, so these become null.
    if (!std::isfinite(v)) return nullptr;
    // fmt prints the shortest text that reads back to the same float; read as a double it prints the same.
    std::string text = fmt::format("{}", v);
    // Widening 0.1f directly would give about 0.10000000149; going through the text "0.1" gives
    // the double that prints as 0.1.
    return std::strtod(text.c_str(), nullptr);
}

// Inside an array the name is ignored and order alone identifies the value. In an object, writing
// a name again replaces its value.
void JsonFieldWriter::Put(std::string_view name, Json value) {
    Json& top = stack_.back();
    if (top.is_array())
        top.push_back(std::move(value));
    else
        top[std::string(name)] = std::move(value);
}

void JsonFieldWriter::Bool(std::string_view name, bool& v) {
    Put(name, v);
}
void JsonFieldWriter::Int(std::string_view name, std::int32_t& v) {
    Put(name, v);
}
void JsonFieldWriter::Float(std::string_view name, float& v) {
    Put(name, Number(v));
}
void JsonFieldWriter::String(std::string_view name, std::string& v) {
    Put(name, v);
}
void JsonFieldWriter::Vec2(std::string_view name, Vector2& v) {
    Put(name, Json::array({Number(v.x), Number(v.y)}));
}
void JsonFieldWriter::Vec3(std::string_view name, Vector3& v) {
    Put(name, Json::array({Number(v.x), Number(v.y), Number(v.z)}));
}
void JsonFieldWriter::Quat(std::string_view name, Quaternion& v) {
    // Written in the four-number form, which the reader tells from Euler angles by its length.
    Put(name, Json::array({Number(v.x), Number(v.y), Number(v.z), Number(v.w)}));
}
void JsonFieldWriter::Col(std::string_view name, Color& v) {
    Put(name, Json::array({Number(v.r), Number(v.g), Number(v.b), Number(v.a)}));
}
void JsonFieldWriter::Curve(std::string_view name, AnimationCurve& v) {
    Json keys = Json::array();
    for (const Keyframe& k : v.Keys())
        keys.push_back(Json::array({Number(k.time), Number(k.value), Number(k.inTangent), Number(k.outTangent)}));
    // In a braced list, a pair that starts with a string becomes an object member. The number
    // lists above use Json::array so that they are plainly arrays.
    Put(name, Json{{"keys", std::move(keys)}});
}
void JsonFieldWriter::Enum(std::string_view name, EnumSlot& slot) {
    std::string_view n = slot.Info().NameOf(slot.Get());
    if (n.empty())
        Put(name, slot.Get()); // a value without a name; the reader refuses it, which shows the fault
    else
        Put(name, std::string(n));
}
void JsonFieldWriter::Reference(std::string_view name, RefSlot& slot) {
    // A component reference supplies its owner as well; for an object reference c stays null,
    // which tells the callback which kind it is.
    Component* c = slot.GetComponent();
    SceneObject* o = c ? &c->Object() : slot.GetObject();
    if (!refToJson_ || (!o && !c)) return Put(name, nullptr);
    Put(name, refToJson_(o, c));
}
void JsonFieldWriter::Template(std::string_view name, TemplateRef& v) {
    // An empty path is written as null, which the reader turns back into an empty value.
    if (v.path.empty()) return Put(name, nullptr);
    Put(name, Json{{"template", v.path}});
}
void JsonFieldWriter::AssetField(std::string_view name, AssetSlot& slot) {
    if (slot.Path().empty()) return Put(name, nullptr);
    Put(name, Json{{"asset", slot.Path()}});
}
void JsonFieldWriter::Array(std::string_view name, ArraySlot& slot) {
    // While this array is on top, Put appends to it, so the elements collect here in order.
    stack_.push_back(Json::array());
    for (std::size_t i = 0; i < slot.Size(); ++i)
        slot.VisitElement(i, name, *this);
    Json done = std::move(stack_.back());
    // Popped before the final Put, so that the finished array lands in the enclosing container and
    // not in itself.
    stack_.pop_back();
    Put(name, std::move(done));
}
void JsonFieldWriter::Bindings(std::string_view name, BoundEventBase& event) {
    Json out = Json::array();
    for (const Binding& b : event.Bindings()) {
        // A binding without an operation has no name to write and is left out, so the output can
        // be shorter than the event's list.
        if (!b.operation) continue;
        // onObject decides where the target lies: in the object itself, or in a component, whose
        // owner is then passed along. A target that is gone is written as null.
        Component* c = b.operation->onObject ? nullptr : b.component.Get();
        SceneObject* o = c ? &c->Object() : (b.operation->onObject ? b.object.Get() : nullptr);
        Json binding{{"target", refToJson_ && o ? refToJson_(o, c) : Json(nullptr)}, {"operation", b.operation->name}};
        // With source None no argument member is written, as the reader refuses one for operations
        // without a parameter.
        if (b.source == Binding::Source::Event) {
            binding["argument"] = "event";
        } else if (b.source == Binding::Source::Constant) {
            Json value = std::visit(
                [](const auto& x) -> Json {
                    using X = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<X, std::monostate>)
                        return nullptr;
                    else if constexpr (std::is_same_v<X, float>)
                        return Number(x);
                    else
                        return x;
                },
                b.constant);
            binding["argument"] = Json{{"constant", std::move(value)}};
        }
        out.push_back(std::move(binding));
    }
    Put(name, std::move(out));
}

void JsonFieldWriter::Struct(std::string_view name, StructSlot& slot) {
    // Works like Array, but with an object on top, so the members are stored under their names.
    stack_.push_back(Json::object());
    slot.VisitFields(*this);
    Json done = std::move(stack_.back());
    stack_.pop_back();
    Put(name, std::move(done));
}

} // namespace eng
