/*
 * Enters the message components and actions in the type registry, after the engine and framework
 * types that they build on.
 */
#include "framework/messages/RegisterMessagesTypes.h"

#include "framework/messages/ActionFloatingMessage.h"
#include "framework/messages/ActionSimpleMessageShow.h"
#include "framework/messages/MessageAnimation.h"
#include "framework/messages/SimpleMessageManager.h"

#include "framework/scripting/RegisterScriptingTypes.h"

#include "framework/localization/RegisterLocalizationTypes.h"

#include "framework/audio/RegisterAudioTypes.h"

#include "framework/core/IAction.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiTypes.h"

namespace Tavrin {

void RegisterMessagesTypes() {
    using namespace Tavrin::Messages;
    constexpr const char* NS = "Tavrin.Messages";
    // The types used by the fields and templates of the message types go first: animators, audio
    // clips, UI widgets, target objects and localized strings.
    eng::RegisterAnimTypes();
    eng::RegisterAudioTypes();
    eng::RegisterUiTypes();
    RegisterScriptingTypes();
    RegisterLocalizationTypes();
    RegisterAudioTypes();
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    // Behavior is given as the base here, although the class derives from it through Singleton.
    // FloatingMessageManager has no entry because it consists of static members only.
    registry.Register<SimpleMessageManager, eng::Behavior>("SimpleMessageManager", NS);
    registry.Register<MessageAnimation, eng::Behavior>("MessageAnimation", NS);
    registry.Register<ActionSimpleMessageShow, Core::IAction>("ActionSimpleMessageShow", NS);
    registry.Register<ActionFloatingMessage, Core::IAction>("ActionFloatingMessage", NS);
}

} // namespace Tavrin
