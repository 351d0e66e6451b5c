// Synthesises the template game's default sounds as 16-bit mono WAV files: the two looping
// background tunes and the alarm, win and lose jingles. Everything is computed from fixed
// numbers (the noise too), so every run writes the same bytes.
//
// Usage: quarmel_synth_sounds OUT_FOLDER   (writes bg.wav back2new.wav alarm.wav win.wav lose.wav)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2 * std::numbers::pi;

// A mono mix. Looping tunes wrap their tails round to the start, so the loop has no seam.
struct Track {
    std::vector<double> samples;
    bool loops = false;
    double peak = 0.85; // the loudest sample after normalising

    explicit Track(double seconds, bool loop = false)
        : samples(static_cast<std::size_t>(seconds * kRate), 0.0)
        , loops(loop) {}

    void add(std::size_t at, double value) {
        if (loops)
            samples[at % samples.size()] += value;
        else if (at < samples.size())
            samples[at] += value;
    }
};

double NoteFrequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// Deterministic white noise.
class Noise {
public:
    double next() {
        fState = fState * 1664525u + 1013904223u;
        return static_cast<double>(fState >> 8) / (1 << 23) - 1.0;
    }

private:
    std::uint32_t fState = 0x2545F491u;
};

using Voice = std::function<double(double t, double frequency)>;

// Plays one note of a voice; the voice gives the sound at time t after the note starts.
void Play(Track& track, const Voice& voice, double start, double length, int note, double gain) {
    const double frequency = NoteFrequency(note);
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double release = std::min(1.0, static_cast<double>(count - n) / (0.01 * kRate));
        track.add(first + n, gain * release * voice(t, frequency));
    }
}

double Attack(double t, double seconds) {
    return std::min(1.0, t / seconds);
}

// A wooden mallet: fundamental and the bright fourth partial, dying away quickly.
double Marimba(double t, double f) {
    return Attack(t, 0.004) * (std::sin(kTwoPi * f * t) * std::exp(-5.0 * t) +
                               0.35 * std::sin(kTwoPi * 4 * f * t) * std::exp(-14.0 * t));
}

// A soft bell made by frequency modulation.
double Bell(double t, double f) {
    const double index = 2.5 * std::exp(-4.0 * t);
    return Attack(t, 0.003) * std::exp(-2.2 * t) *
           std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * 3.5 * f * t));
}

// A round plucked bass.
double Bass(double t, double f) {
    const double tone = std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2 * f * t);
    return Attack(t, 0.006) * tone * std::exp(-3.0 * t);
}

// A warm chord pad: a few detuned sines that swell and fade.
double Pad(double t, double f) {
    double sum = 0;
    for (double detune : {0.996, 1.0, 1.004})
        sum += std::sin(kTwoPi * f * detune * t) + 0.25 * std::sin(kTwoPi * 2 * f * detune * t);
    return Attack(t, 0.25) * sum / 3.0;
}

// A brass-like horn with vibrato, for the sad trombone.
double Horn(double t, double f) {
    const double vibrato = 1.0 + 0.012 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t * 2);
    double sum = 0;
    for (int h = 1; h <= 6; ++h)
        sum += std::sin(kTwoPi * h * f * vibrato * t) / h;
    return Attack(t, 0.04) * sum * 0.6;
}

// A beep with a little edge, for the alarm.
double Beep(double t, double f) {
    return Attack(t, 0.002) * (std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 3 * f * t));
}

void Kick(Track& track, double start, double gain) {
    double phase = 0;
    const auto first = static_cast<std::size_t>(start * kRate);
    for (int n = 0; n < kRate / 4; ++n) {
        const double t = static_cast<double>(n) / kRate;
        phase += kTwoPi * (50.0 + 90.0 * std::exp(-30.0 * t)) / kRate;
        track.add(first + n, gain * std::sin(phase) * std::exp(-9.0 * t));
    }
}

void HiHat(Track& track, Noise& noise, double start, double gain) {
    const auto first = static_cast<std::size_t>(start * kRate);
    double previous = 0;
    for (int n = 0; n < kRate / 16; ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double white = noise.next();
        track.add(first + n, gain * (white - previous) * std::exp(-60.0 * t)); // thin, bright
        previous = white;
    }
}

struct Chord {
    int root;               // bass note
    std::vector<int> notes; // pad notes
};

// A tune over a chord loop: melody notes are (beat, length in beats, note; 0 = rest).
struct Tune {
    double bpm;
    int beatsPerChord;
    std::vector<Chord> chords;
    std::vector<std::vector<double>> melody;
    bool arpeggio;
};

Track RenderTune(const Tune& tune) {
    const double beat = 60.0 / tune.bpm;
    const double seconds = beat * tune.beatsPerChord * static_cast<double>(tune.chords.size());
    Track track(seconds, true);
    Noise noise;
    for (std::size_t c = 0; c < tune.chords.size(); ++c) {
        const Chord& chord = tune.chords[c];
        const double start = beat * tune.beatsPerChord * static_cast<double>(c);
        for (int note : chord.notes)
            Play(track, Pad, start, beat * tune.beatsPerChord, note, 0.05);
        for (int b = 0; b < tune.beatsPerChord; ++b) {
            const double at = start + b * beat;
            Play(track, Bass, at, beat * 0.9, chord.root + (b % 2 ? 7 : 0), 0.30);
            if (b % 2 == 0)
                Kick(track, at, 0.35);
            HiHat(track, noise, at + beat / 2, 0.10);
            if (tune.arpeggio)
                for (int s = 0; s < 2; ++s)
                    Play(track, Marimba, at + s * beat / 2, beat / 2,
                         chord.notes[(b * 2 + s) % chord.notes.size()] + 12, 0.10);
        }
    }
    for (const auto& note : tune.melody)
        if (note[2] > 0)
            Play(track, Marimba, note[0] * beat, note[1] * beat + 0.3, static_cast<int>(note[2]),
                 0.30);
    return track;
}

// Cheerful welcome tune: C, A minor, F, G twice, with a bouncing melody.
Track WelcomeMusic() {
    Tune tune{124, 4, {}, {}, false};
    const std::vector<Chord> loop = {
        {36, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}};
    tune.chords = loop;
    tune.chords.insert(tune.chords.end(), loop.begin(), loop.end());
    const std::vector<std::vector<double>> phrase = {
        {0, 1, 72},  {1, 0.5, 76},  {1.5, 0.5, 79},  {2, 1, 76},  {3, 1, 74},
        {4, 1, 72},  {5, 0.5, 69},  {5.5, 0.5, 72},  {6, 1, 76},  {7, 1, 74},
        {8, 1, 77},  {9, 0.5, 76},  {9.5, 0.5, 74},  {10, 1, 72}, {11, 1, 69},
        {12, 1, 71}, {13, 0.5, 74}, {13.5, 0.5, 77}, {14, 2, 79}};
    for (int repeat = 0; repeat < 2; ++repeat)
        for (auto note : phrase) {
            note[0] += 16.0 * repeat;
            if (repeat == 1 && note[0] >= 30)
                note[2] = 72; // the second time the phrase comes home
            tune.melody.push_back(note);
        }
    return RenderTune(tune);
}

// Light, curious tune for playing: A minor, F, C, G in running arpeggios.
Track GameMusic() {
    Tune tune{104, 4, {}, {}, true};
    const std::vector<Chord> loop = {{45, {57, 60, 64, 69}},
                                     {41, {57, 60, 65, 69}},
                                     {36, {55, 60, 64, 67}},
                                     {43, {55, 59, 62, 67}}};
    tune.chords = loop;
    tune.chords.insert(tune.chords.end(), loop.begin(), loop.end());
    tune.melody = {{16, 1.5, 76},   {17.5, 0.5, 74}, {18, 2, 72},   {20, 1.5, 77},
                   {21.5, 0.5, 76}, {22, 2, 72},     {24, 1.5, 79}, {25.5, 0.5, 77},
                   {26, 2, 76},     {28, 1, 74},     {29, 1, 71},   {30, 2, 74}};
    return RenderTune(tune);
}

Track Alarm() {
    Track track(2.4);
    track.peak = 0.5; // beeps are loud at a lower peak than music
    for (int n = 0; n < 4; ++n) {
        Play(track, Beep, n * 0.6, 0.12, 93, 0.35);
        Play(track, Beep, n * 0.6 + 0.16, 0.12, 93, 0.35);
    }
    return track;
}

Track Win() {
    Track track(3.2);
    const int rise[] = {72, 76, 79, 84, 88};
    for (int n = 0; n < 5; ++n)
        Play(track, Bell, n * 0.11, 1.2, rise[n], 0.25);
    for (int note : {60, 64, 67, 72})
        Play(track, Pad, 0.55, 2.4, note, 0.12);
    for (int note : {84, 88, 91})
        Play(track, Bell, 0.6, 2.5, note, 0.18);
    Play(track, Bass, 0.55, 2.0, 36, 0.35);
    return track;
}

Track Lose() {
    Track track(3.4);
    const int fall[] = {55, 54, 53};
    for (int n = 0; n < 3; ++n)
        Play(track, Horn, n * 0.45, 0.42, fall[n], 0.3);
    Play(track, Horn, 1.35, 1.8, 52, 0.3);
    Play(track, Bass, 1.35, 1.6, 28, 0.3);
    return track;
}

void Normalise(Track& track) {
    double loudest = 0;
    for (double s : track.samples)
        loudest = std::max(loudest, std::abs(s));
    if (loudest > 0)
        for (double& s : track.samples)
            s *= track.peak / loudest;
}

void WriteLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::string& path, Track track) {
    Normalise(track);
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(track.samples.size() * 2);
    out << "RIFF";
    WriteLittleEndian(out, 36 + dataBytes, 4);
    out << "WAVEfmt ";
    WriteLittleEndian(out, 16, 4);
    WriteLittleEndian(out, 1, 2); // PCM
    WriteLittleEndian(out, 1, 2); // mono
    WriteLittleEndian(out, kRate, 4);
    WriteLittleEndian(out, kRate * 2, 4);
    WriteLittleEndian(out, 2, 2);
    WriteLittleEndian(out, 16, 2);
    out << "data";
    WriteLittleEndian(out, dataBytes, 4);
    for (double s : track.samples)
        WriteLittleEndian(out,
                          static_cast<std::uint16_t>(static_cast<std::int16_t>(
                              std::lround(std::clamp(s, -1.0, 1.0) * 32767))),
                          2);
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: quarmel_synth_sounds OUT_FOLDER\n";
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::pair<const char*, std::function<Track()>> sounds[] = {{"bg.wav", WelcomeMusic},
                                                                     {"back2new.wav", GameMusic},
                                                                     {"alarm.wav", Alarm},
                                                                     {"win.wav", Win},
                                                                     {"lose.wav", Lose}};
    for (const auto& [name, make] : sounds)
        if (!WriteWav(folder + name, make())) {
            std::cerr << "Cannot write " << folder << name << '\n';
            return 1;
        }
    return 0;
}
