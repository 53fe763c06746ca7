/*
 * Reaches past the framework's hosting wrapper to the VST3 IComponent of a loaded instance and
 * reads two things from it: the program names its IUnitInfo publishes, and the name and channel
 * count of each event input bus. Both public functions first look for the component through an
 * extensions visitor and return an empty result when there is none. Any entry whose query does not
 * return kResultOk is skipped, and the rest of the list is still read.
 */
#include "Vst3BusInfo.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter", "-Wextra-semi",
                                     "-Wzero-as-null-pointer-constant")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace
{
juce::String fromVst3String (const Steinberg::Vst::String128 text)
{
    // String128 is a fixed array of UTF-16 code units, so it is read as a zero-terminated UTF-16
    // string.
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& vst3Instance)
{
    // The visitor's VST3 callback runs only for a VST3 client, so for any other format the pointer
    // stays null.
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } finder;

    vst3Instance.getExtensions (finder);
    return finder.component;
}
} // namespace

juce::StringArray publishedProgramNames (juce::AudioPluginInstance& vst3Instance)
{
    using namespace Steinberg;
    juce::StringArray names;

    auto* component = componentOf (vst3Instance);
    Vst::IUnitInfo* units = nullptr;
    // The conditions short-circuit, so units is used only after a successful query that gave a
    // non-null pointer. The reference that query adds is dropped by the release at the end.
    if (component == nullptr || component->queryInterface (Vst::IUnitInfo::iid, (void**) &units) != kResultOk
        || units == nullptr)
        return names;

    for (int32 list = 0; list < units->getProgramListCount(); ++list)
    {
        Vst::ProgramListInfo info{};
        if (units->getProgramListInfo (list, info) != kResultOk)
            continue;
        for (int32 program = 0; program < info.programCount; ++program)
        {
            Vst::String128 name{};
            // Program names are looked up by the list's id from its info, not by the list's
            // position.
            if (units->getProgramName (info.id, program, name) == kResultOk)
                names.add (fromVst3String (name));
        }
    }
    units->release();
    return names;
}

std::vector<EventBusInfo> eventInputBuses (juce::AudioPluginInstance& vst3Instance)
{
    using namespace Steinberg;
    std::vector<EventBusInfo> buses;

    auto* component = componentOf (vst3Instance);
    if (component == nullptr)
        return buses;

    // Only event inputs are counted. Audio buses and event outputs are not listed.
    const auto count = component->getBusCount (Vst::kEvent, Vst::kInput);
    for (int32 i = 0; i < count; ++i)
    {
        Vst::BusInfo info{};
        if (component->getBusInfo (Vst::kEvent, Vst::kInput, i, info) == kResultOk)
            buses.push_back ({ fromVst3String (info.name), (int) info.channelCount });
    }
    return buses;
}
