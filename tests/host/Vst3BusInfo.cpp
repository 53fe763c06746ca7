#include "Vst3BusInfo.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter",
                                     "-Wextra-semi", "-Wzero-as-null-pointer-constant")
#include <pluginterfaces/vst/ivstcomponent.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

std::vector<EventBusInfo> eventInputBuses (juce::AudioPluginInstance& vst3Instance)
{
    using namespace Steinberg;
    std::vector<EventBusInfo> buses;

    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Vst::IComponent* component = nullptr;
    } finder;

    vst3Instance.getExtensions (finder);
    auto* component = finder.component;
    if (component == nullptr)
        return buses;

    const auto count = component->getBusCount (Vst::kEvent, Vst::kInput);
    for (int32 i = 0; i < count; ++i)
    {
        Vst::BusInfo info {};
        if (component->getBusInfo (Vst::kEvent, Vst::kInput, i, info) == kResultOk)
            buses.push_back ({ juce::String (juce::CharPointer_UTF16 (
                                   reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.name))),
                               (int) info.channelCount });
    }
    return buses;
}
