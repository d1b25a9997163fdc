/*
 * Turns a camera's list of effect names into recorded commands. Build makes one slot per name,
 * holding default settings, a layered copy and a renderer that reads that copy. Each Record
 * rebuilds the slots if the names changed, resets the layered values and applies the profiles to
 * them, then chains the effects that are on from the camera image to the output.
 * RecordScreenEffects is the entry point that finds a camera's stack and its pixel size.
 */
#include "engine/graphics/ScreenEffectStack.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/graphics/ScreenEffectProfile.h"
#include "engine/graphics/ScreenEffectRenderer.h"
#include "engine/graphics/ScreenEffectSettings.h"
#include "engine/graphics/ShaderProperty.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr std::int32_t PING = ShaderPropertyId("_ScreenEffectImage0");
constexpr std::int32_t PONG = ShaderPropertyId("_ScreenEffectImage1");

} // namespace

struct ScreenEffectStack::Slot {
    const TypeInfo* type = nullptr; // null: the name is no screen effect
    std::shared_ptr<ScreenEffectSettings> defaults;
    // The renderer holds a plain pointer to this object, which lives on the heap and so stays put
    // when `slots_` grows. It is declared before `renderer` so that it is destroyed after it.
    std::shared_ptr<ScreenEffectSettings> layered;
    std::unique_ptr<ScreenEffectRenderer> renderer;
    bool initialised = false;
    bool active = false;
};

// Defined here, where Slot is complete, because the header only declares it.
ScreenEffectStack::ScreenEffectStack() = default;

ScreenEffectStack::~ScreenEffectStack() {
    // Release is paired with Init: a renderer whose effect never ran gets neither.
    for (Slot& s : slots_)
        if (s.initialised) s.renderer->Release();
}

void ScreenEffectStack::Build() {
    for (Slot& s : slots_)
        if (s.initialised) s.renderer->Release();
    slots_.clear();
    const TypeRegistry& registry = TypeRegistry::Instance();
    const TypeInfo* base = registry.Find("ScreenEffectSettings");
    for (const std::string& name : effects) {
        // A slot is added even for a bad name, which keeps `slots_[i]` matched with `built_[i]`
        // for SettingsOf.
        Slot& slot = slots_.emplace_back();
        const TypeInfo* type = registry.Find(name);
        // The base type is checked first, so a name of some other component type creates nothing.
        std::shared_ptr<Component> made = type && base && type->IsA(*base) ? registry.Create(name) : nullptr;
        auto settings = std::dynamic_pointer_cast<ScreenEffectSettings>(made);
        if (!settings) {
            GetWorld().GetLog().Error("ScreenEffectStack on '{}': '{}' is no screen effect", Object().Path(), name);
            continue;
        }
        slot.type = type;
        slot.defaults = settings;
        slot.layered = std::dynamic_pointer_cast<ScreenEffectSettings>(registry.Create(name));
        slot.renderer = slot.defaults->CreateRenderer();
        slot.renderer->SetSettings(*slot.layered);
    }
    // Stored even when names failed, so the errors are logged once per change of the list and not
    // every frame.
    built_ = effects;
}

bool ScreenEffectStack::Record(int width, int height, RenderCommandList& out, CameraInputs& inputs) {
    out.Clear();
    inputs = CAMERA_INPUT_NONE;
    if (built_ != effects) Build();

    std::vector<ScreenEffectProfile*> profiles = GetWorld().FindAll<ScreenEffectProfile>();
    // Ascending order lets higher priorities write last and win; the stable sort keeps profiles of
    // equal priority in the order FindAll gave.
    std::stable_sort(profiles.begin(), profiles.end(), [](const ScreenEffectProfile* a, const ScreenEffectProfile* b) {
        return a->priority < b->priority;
    });
    const TypeRegistry& registry = TypeRegistry::Instance();
    std::vector<Slot*> running;
    for (Slot& slot : slots_) {
        slot.active = false;
        if (!slot.type) continue;
        // Starting from the defaults each time makes a value fall back once its override is gone.
        // With default 0.1 and overrides of 0.3 at priority 0 and 0.7 at priority 5, the result is
        // 0.7, and 0.3 after the second profile is switched off.
        slot.layered->AssignValues(*slot.defaults);
        for (ScreenEffectProfile* profile : profiles)
            for (const Ref<ScreenEffectSettings>& ref : profile->settings) {
                ScreenEffectSettings* s = ref.Get();
                if (!s || !s->IsActiveAndEnabled() || registry.TypeOfInstance(*s) != slot.type) continue;
                // Matching settings switch the effect on even if they override nothing; it then
                // runs with the values layered so far.
                slot.active = true;
                slot.layered->OverrideWith(*s);
            }
        if (slot.active) running.push_back(&slot);
    }
    // Comes after the layering, so SettingsOf is up to date even when nothing is drawn.
    if (running.empty() || width <= 0 || height <= 0) return false;

    ScreenEffectContext context;
    context.world = &GetWorld();
    context.camera = Object().GetComponent<Camera>();
    context.width = width;
    context.height = height;
    context.command = &out;
    context.sheets = &sheets_;
    bool acquired[2] = {false, false};
    for (std::size_t i = 0; i < running.size(); ++i) {
        Slot& slot = *running[i];
        // Init waits for the first frame in which the effect runs, and comes before its camera
        // flags are asked for.
        if (!slot.initialised) {
            slot.renderer->Init();
            slot.initialised = true;
        }
        inputs |= slot.renderer->GetCameraFlags();
        const std::size_t into = i % 2;
        // Each effect reads what the previous one wrote, never its own target. Three effects go
        // camera to PING, PING to PONG, PONG to output; a fourth would make the third write PING
        // again. One effect needs no temporary, two need only PING.
        context.source = i == 0 ? RenderTarget::Camera() : RenderTarget::Temporary(into == 0 ? PONG : PING);
        if (i + 1 == running.size()) {
            context.destination = RenderTarget::Output();
        } else {
            const std::int32_t id = into == 0 ? PING : PONG;
            if (!acquired[into])
                out.AcquireTemporary(id, width, height, 0, TextureFilter::Bilinear, TextureFormat::RGBA8);
            acquired[into] = true;
            context.destination = RenderTarget::Temporary(id);
        }
        slot.renderer->Render(context);
    }
    // Released only after the last effect is recorded, since that one still reads a temporary.
    if (acquired[0]) out.ReleaseTemporary(PING);
    if (acquired[1]) out.ReleaseTemporary(PONG);
    return true;
}

const ScreenEffectSettings* ScreenEffectStack::SettingsOf(std::string_view effect) const {
    // Compares with `built_`, not `effects`, because the slots belong to the old names until the
    // next Record. A name listed twice gives its first slot; a bad name gives null.
    for (std::size_t i = 0; i < slots_.size() && i < built_.size(); ++i)
        if (built_[i] == effect) return slots_[i].layered.get();
    return nullptr;
}

bool RecordScreenEffects(const Camera& camera, RenderCommandList& out, CameraInputs& inputs) {
    // Cleared here too, because the early return below never reaches Record.
    out.Clear();
    inputs = CAMERA_INPUT_NONE;
    ScreenEffectStack* stack = camera.Object().GetComponent<ScreenEffectStack>();
    if (!stack || !stack->IsActiveAndEnabled()) return false;
    const Rect view = camera.PixelRect();
    // Rounds the edges, not the size, so neighbouring views share a border. Views from 0 to 100.5
    // and 100.5 to 201 get 101 and 100 pixels, 201 together; rounding each width would give 202.
    const int width = static_cast<int>(std::lround(view.xMax())) - static_cast<int>(std::lround(view.xMin()));
    const int height = static_cast<int>(std::lround(view.yMax())) - static_cast<int>(std::lround(view.yMin()));
    return stack->Record(width, height, out, inputs);
}

} // namespace eng
