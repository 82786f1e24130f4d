/*
 * Checks the fixed answers the processor gives a host, with no block run first.
 */
#include "support/HostHarness.h"

#include <gtest/gtest.h>

TEST (PluginProcessor, PresentsItselfAsTheHostExpects)
{
    HostHarness host;
    auto& p = host.processor();

    EXPECT_EQ (p.getName(), "ZEZ2 Velrid");
    // Valid indices are 0 to 416; the thread tests draw theirs with random() % 417, so a new count
    // must change there too.
    EXPECT_EQ (p.getParameters().size(), 417);
    EXPECT_EQ (p.getNumPrograms(), 128);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_FALSE (p.silenceInProducesSilenceOut());
}
