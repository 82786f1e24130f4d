#include "HandlerComp.h"

HandlerComp::HandlerComp()
{
    pendingIds.reserve (reservedPairs);
    pendingValues.reserve (reservedPairs);
    spareIds.reserve (reservedPairs);
    spareValues.reserve (reservedPairs);
}

HandlerComp::~HandlerComp() = default;

void HandlerComp::Send_ParamInt (int id, int value)
{
    {
        const juce::ScopedLock sl (hopLock);
        pendingIds.push_back (id);
        pendingValues.push_back (value);
    }

    sendChangeMessage();
}

int HandlerComp::numPending() const
{
    const juce::ScopedLock sl (hopLock);
    return (int) pendingIds.size();
}
