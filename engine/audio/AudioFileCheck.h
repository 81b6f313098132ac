#pragma once

#include "ReadableFile.h"

#include <string>

namespace zk {

// Longest sound effect, in seconds: a sound is decoded whole into memory, so a longer one belongs
// in a music track, which streams.
const int MAX_SOUND_SECONDS = 600;
// Most samples (over all channels) a sound may hold: ten minutes of 96 kHz stereo. A high sample
// rate must not turn the time limit into gigabytes.
const long long MAX_SOUND_SAMPLES = 600LL * 96000 * 2;
// Largest sound file, in bytes: the most samples at 32 bits each, with room for headers.
const long long SOUND_FILE_LIMIT = MAX_SOUND_SAMPLES * 4 + 1024 * 1024;

// What an audio file's header says, as far as the checks need it.
struct AudioHeader {
    std::string format;  // "WAV", "FLAC", "Ogg Vorbis", or "" for a format not checked here
    long long channels;  // 0 when not known
    long long rate;      // samples per second per channel, 0 when not known
    long long frames;    // samples per channel the header declares, -1 when it declares none
};

// Why the open audio file could never be decoded and played, or "" when nothing is known to be
// wrong with it. Reads the header of every format the decoder takes (WAV, FLAC, Ogg Vorbis): a
// size claimed beyond the file, a channel count or sample rate that cannot be played. For a sound
// (as opposed to music, which streams), also a declared length past MAX_SOUND_SECONDS or
// MAX_SOUND_SAMPLES, or none at all; for music, a file in none of those formats (an Ogg file of
// another codec too), which the decoder would search to its end. p_header, when given, receives what the
// header said.
std::string audioFileProblem(const ReadableFile &file, bool is_sound, AudioHeader *p_header = nullptr);

// Opens filename as a sound (is_sound) or music, at most limit bytes, and checks it as above; with
// in_memory the file is read whole first, so that what decodes it later sees the bytes the checks
// saw. who names the caller in the log ("Sound::loadSound()"). Returns 0, or -1 with a log line
// saying why.
int openAudioFile(ReadableFile &file, const std::string &filename, long long limit, bool is_sound,
                  bool in_memory, const char *who);

}  // namespace zk
