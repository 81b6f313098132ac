/*
 * Writes to a std::ostream built on the filter and checks that audio failure messages are held
 * back and recorded while all other text reaches the target buffer unchanged.
 */
#include "AudioErrorFilter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

namespace {

// How the audio library reports one failed call.
std::string failedCall(const char *expression) {
    // The report spans several lines and ends with a blank one; all of it has to disappear, not
    // just its first line.
    return std::string("An internal OpenAL call failed in SoundSource.cpp(42).\nExpression:\n   ") + expression +
           "\nError description:\n   AL_INVALID_NAME\n   A bad name (ID) has been specified.\n\n";
}

TEST(AudioErrorFilter, HoldsBackAudioFailuresAndPassesEverythingElse) {
    // Declared before the filter, which points to it, so it is destroyed after it.
    std::stringbuf target;
    zk::AudioErrorFilter filter(&target);
    std::ostream err(&filter);
    err << "Failed to load font \"x.ttf\" (failed to create the font face)" << std::endl;
    err << "Failed to open the audio device" << std::endl;
    for (int i = 0; i < 3; i++) err << failedCall("alSourcePlay(m_source)") << std::flush;
    // Written in pieces, as a stream may hand it over.
    err << "Failed to load image " << "\"y.png\"" << ". Reason: Unable to open file" << std::endl;

    EXPECT_EQ("Failed to load font \"x.ttf\" (failed to create the font face)\n"
              "Failed to load image \"y.png\". Reason: Unable to open file\n",
              target.str());
    EXPECT_TRUE(filter.sawMissingDevice());
    // The missing-device line is dropped as well but not counted: only the three failed calls are.
    EXPECT_EQ(3, filter.getDroppedReports());
}

TEST(AudioErrorFilter, AFailureWithADeviceIsHeldBackToo) {
    std::stringbuf target;
    zk::AudioErrorFilter filter(&target);
    std::ostream err(&filter);
    // Ordinary text right behind a report must get through, so dropping has to end with the
    // report.
    err << failedCall("alGenSources(1, &m_source)") << "after" << std::endl;
    EXPECT_EQ("after\n", target.str());
    EXPECT_FALSE(filter.sawMissingDevice());
    EXPECT_EQ(1, filter.getDroppedReports());
}

}  // namespace
