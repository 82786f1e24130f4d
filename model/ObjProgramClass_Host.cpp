#include "ObjProgramClass.h"
#include "ObjProgramClass_HostList.h"

namespace
{
    constexpr int specialIdCount = 5;
    constexpr int firstSpecialId = 3000;

    // paramToHost covers every program-image id and the five special ids.
    constexpr int paramToHostSize = 3005;
}

void ObjProgramClass::Set_HostPar()
{
    for (int i = 0; i < specialIdCount; ++i)
        specialIds[i] = firstSpecialId + i;

    arpOnOffIdA = 136;
    arpOnOffIdB = 136 + HostList::layerIdOffset;

    hostToParam.clear();
    paramToHost.clear();
    paramToHost.insertMultiple (0, 0, paramToHostSize);

    // An id without a host parameter keeps the entry 0, which is also the host
    // index of id 3000; consumers tell the two apart by the id itself.
    auto append = [this] (int id) {
        const int hostIndex = hostToParam.size();
        hostToParam.add ((juce::uint16) id);

        if (juce::isPositiveAndBelow (id, paramToHostSize))
            paramToHost.set (id, (juce::uint16) hostIndex);
    };

    for (const auto& entry : HostList::programEntries)
        append (entry.id);

    const auto& steps = HostList::gatedStepEntries;

    for (int layerOffset : { 0, HostList::layerIdOffset })
    {
        for (const auto& entry : HostList::layerEntries)
            append (entry.id + layerOffset);

        for (int k = 0; k < steps.tracks * steps.stepsPerTrack; ++k)
            append (steps.firstId + k + layerOffset);
    }

    hostCount = hostToParam.size();
}
