// Makes every sound of the game from nothing but arithmetic: short effects, the ball's impacts and
// rolling for each ball kind on each surface, and two music loops. Run by scripts/make-sounds,
// which writes them to assets/Audio/ as mono OGG Vorbis. The same program always writes the same
// sounds (a fixed noise seed), so a change here shows as a change of exactly the sounds it touches.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Samples per second of every buffer. Tones must stay below half of it, 11025 Hz.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<float>;

// A small deterministic noise source, so runs repeat.
struct Noise {
    // The seed must not be 0, because shifting and xoring zero gives zero for ever.
    std::uint32_t state = 0x2545F491u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction centres it on -1..1.
        // A state of 0x80000000 gives 0.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// A fraction of a sample is dropped: 0.45 s is 9922.5 samples and gives 9922.
Buffer Silence(double seconds) {
    return Buffer(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

double T(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

// Two-pole state-variable filter: low, band and high outputs of one pass.
struct Filter {
    // The outputs carry over from one Step to the next, so each continuous signal needs a Filter
    // of its own.
    double low = 0, band = 0;
    double Step(double in, double cutoff, double q, int mode) {
        // The cutoff is capped at a sixth of the rate, 3675 Hz, where f reaches 1; higher values
        // would push the filter towards instability. A caller asking for 7000 therefore gets 3675.
        // A larger q damps the band less and makes it ring more narrowly.
        double f = 2.0 * std::sin(kPi * std::min(cutoff, kRate / 6.0) / kRate);
        low += f * band;
        double high = in - low - band / q;
        band += f * high;
        return mode == 0 ? low : mode == 1 ? band : high;
    }
};

// Note 69 is 440 Hz and 12 notes double the pitch, so 81 gives 880 Hz and 57 gives 220 Hz.
double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A soft FM bell: a sine modulated by a decaying sine at a non-integer ratio.
void Bell(Buffer& out, double start, double hz, double seconds, double gain, double ratio = 3.5, double index = 2.0) {
    std::size_t from = static_cast<std::size_t>(start * kRate);
    // A bell that outlasts the buffer is cut at its end and does not wrap as Pluck, Pad, Thump and
    // NoiseHit do.
    for (std::size_t i = 0; i < static_cast<std::size_t>(seconds * kRate) && from + i < out.size(); ++i) {
        double t = T(i);
        // The attack takes 1/400 s, or 2.5 ms, to avoid a click. The decay is scaled by the
        // length, so any bell ends near e^-4, about 2% of its gain. The modulation below fades
        // faster, which turns the bell into a plain sine as it dies away.
        double env = std::exp(-t * 4.0 / seconds) * std::min(1.0, t * 400.0);
        double mod = index * std::exp(-t * 6.0 / seconds) * std::sin(2 * kPi * hz * ratio * t);
        out[from + i] += static_cast<float>(gain * env * std::sin(2 * kPi * hz * t + mod));
    }
}

// A plucked string (Karplus-Strong): warm and never a test tone.
void Pluck(Buffer& out, double start, double hz, double seconds, double gain, Noise& noise, double brightness = 0.5) {
    // One turn of the delay line is one period of the tone: 220 Hz gives 100 samples after
    // truncation. The minimum of 2 leaves the averaging a neighbour to read.
    std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(kRate / hz));
    std::vector<double> line(period);
    Filter shape;
    // The string starts as low-passed noise. Brightness sets the cutoff, 1600 Hz for 0.2 and 3200
    // Hz for 0.6.
    for (auto& x : line) x = shape.Step(noise.Next(), 800 + 4000 * brightness, 0.7, 0);
    std::size_t from = static_cast<std::size_t>(start * kRate);
    std::size_t n = static_cast<std::size_t>(seconds * kRate);
    double decay = 0.996;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t k = i % period;
        double y = line[k];
        // Each turn averages neighbouring samples and loses a little level, so high partials die
        // before low ones. The result goes back into the line as input for the next turn.
        line[k] = decay * 0.5 * (line[k] + line[(k + 1) % period]);
        // The last 400 samples fade out linearly. n is unsigned, so a note must last at least 400
        // samples, about 0.018 s, for the subtraction to hold.
        double fade = i > n - 400 ? static_cast<double>(n - i) / 400.0 : 1.0;
        std::size_t at = (from + i) % out.size();  // wraps: loops stay seamless
        out[at] += static_cast<float>(gain * y * fade);
    }
}

// A pad chord: detuned sines with a slow swell.
void Pad(Buffer& out, double start, const std::vector<double>& notes, double seconds, double gain) {
    std::size_t from = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = 0; i < static_cast<std::size_t>(seconds * kRate); ++i) {
        double t = T(i);
        // The swell takes 0.6 s up and 0.6 s down, so a pad needs 1.2 s or more to reach full
        // level.
        double env = std::min(1.0, t / 0.6) * std::min(1.0, (seconds - t) / 0.6);
        double v = 0;
        for (double note : notes) {
            double hz = MidiHz(note);
            // The two sines lie 0.2% either side of the note. At 440 Hz they are 1.76 Hz apart,
            // which is heard as a slow beating; the third adds a quiet octave.
            v += std::sin(2 * kPi * hz * 0.998 * t) + std::sin(2 * kPi * hz * 1.002 * t) +
                 0.3 * std::sin(2 * kPi * hz * 2.0 * t);
        }
        // The tail wraps to the start of the buffer. A one-shot sound must keep start plus seconds
        // inside its length, or the end is heard at the beginning.
        std::size_t at = (from + i) % out.size();
        // Dividing by the number of notes keeps large chords as loud as small ones. The list must
        // not be empty.
        out[at] += static_cast<float>(gain * env * v / static_cast<double>(notes.size()));
    }
}

void Thump(Buffer& out, double start, double hz, double seconds, double gain) {
    std::size_t from = static_cast<std::size_t>(start * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(seconds * kRate); ++i) {
        double t = T(i);
        // The pitch drops from 2.5 times hz to hz within a few hundredths of a second: 140 Hz
        // starts at 350 Hz.
        double f = hz * (1.0 + 1.5 * std::exp(-t * 40.0));
        // The phase is summed sample by sample because the frequency moves; sin(2 pi f t) with a
        // changing f would give the wrong pitch.
        phase += 2 * kPi * f / kRate;
        std::size_t at = (from + i) % out.size();
        out[at] += static_cast<float>(gain * std::exp(-t * 5.0 / seconds) * std::sin(phase));
    }
}

// Noise through a band around `hz`, with an exponential decay over `seconds`.
void NoiseHit(Buffer& out, double start, double hz, double q, double seconds, double gain, Noise& noise, int mode = 1) {
    std::size_t from = static_cast<std::size_t>(start * kRate);
    Filter filter;
    for (std::size_t i = 0; i < static_cast<std::size_t>(seconds * kRate); ++i) {
        double t = T(i);
        // The attack lasts only 0.5 ms to keep the hit sharp, and the level falls to e^-6, about
        // 0.25%, by the end.
        double env = std::exp(-t * 6.0 / seconds) * std::min(1.0, t * 2000.0);
        std::size_t at = (from + i) % out.size();
        out[at] += static_cast<float>(gain * env * filter.Step(noise.Next(), hz, q, mode));
    }
}

// Inharmonic partials, as a struck metal bar rings.
void Metal(Buffer& out, double start, double hz, double seconds, double gain) {
    const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    std::size_t from = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = 0; i < static_cast<std::size_t>(seconds * kRate) && from + i < out.size(); ++i) {
        double t = T(i), v = 0;
        // Higher partials start quieter and fade sooner: their gains are 1, 1/2, 1/3 and 1/4,
        // their decay rates 3, 5.5, 8 and 10.5. The ring thus darkens towards the lowest tone.
        for (int p = 0; p < 4; ++p)
            v += std::exp(-t * (3.0 + 2.5 * p) / seconds) * std::sin(2 * kPi * hz * ratios[p] * t) / (1 + p);
        out[from + i] += static_cast<float>(gain * v * std::min(1.0, t * 3000.0));
    }
}

// Keeps peaks at `peak` and softens the edges so nothing clicks.
void Finish(Buffer& b, double peak = 0.8, bool loop = false) {
    float most = 0;
    for (float x : b) most = std::max(most, std::fabs(x));
    // A silent buffer is left as it is, since scaling it would divide by zero.
    if (most > 0)
        for (float& x : b) x = static_cast<float>(x * peak / most);
    // Fading a loop would leave an audible dip at the point where it starts again.
    if (loop) return;
    std::size_t edge = std::min<std::size_t>(b.size() / 4, 200);
    // Counts back from the end, so the last sample becomes 0 and the level rises over 200 samples,
    // about 9 ms. Very short buffers use a quarter of their length.
    for (std::size_t i = 0; i < edge; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / edge;
}

bool Write(const std::string& folder, const std::string& name, const Buffer& b) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    std::string path = folder + "/" + name + ".ogg";
    // The folder must exist already, because sf_open creates only the file.
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    double quality = 0.25;
    // The encoder quality has to be set before the first samples are written.
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    sf_writef_float(file, b.data(), static_cast<sf_count_t>(b.size()));
    sf_close(file);
    return true;
}

struct Surface {
    const char* name;
    int index;  // MaterialType: Metal 0, Wood 1, Stone 2, Paper 3
};
struct BallKind {
    const char* name;
    double weight;  // lower and heavier with the ball
};

Buffer Impact(const Surface& s, const BallKind& ball, Noise& noise) {
    Buffer b = Silence(0.45);
    double w = ball.weight;
    switch (s.index) {
        // Dividing by the weight lowers the pitch of heavy balls: the metal ring is 743 Hz for
        // weight 0.7 and 347 Hz for 1.5. Finish below also makes them louder, with peaks of 0.64
        // and 0.8.
        case 0:
            Metal(b, 0, 520 / w, 0.4, 0.8);
            NoiseHit(b, 0, 3000, 2, 0.03, 0.4, noise);
            break;
        case 1:
            NoiseHit(b, 0, 700 / w, 8, 0.12, 1.0, noise);
            Thump(b, 0, 180 / w, 0.12, 0.6);
            break;
        case 2:
            Thump(b, 0, 90 / w, 0.18, 1.0);
            NoiseHit(b, 0, 1800, 1.2, 0.06, 0.5, noise);
            break;
        default:
            NoiseHit(b, 0, 2500 / w, 0.8, 0.1, 0.8, noise, 2);
            Thump(b, 0, 140 / w, 0.06, 0.3);
    }
    Finish(b, 0.5 + 0.2 * w);
    return b;
}

Buffer Roll(const Surface& s, const BallKind& ball, Noise& noise) {
    Buffer b = Silence(1.2);
    double w = ball.weight;
    // Ordered by Surface::index, so a new surface needs an entry here as well as a case in Impact.
    double cutoff[] = {900, 420, 300, 1800};
    Filter body, grit;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = T(i);
        double n = noise.Next();
        // The ball's turning: a soft bump a few times a second.
        double bump = 0.75 + 0.25 * std::sin(2 * kPi * 5.0 / w * t);
        double v = body.Step(n, cutoff[s.index] / w, 1.5, 0) * bump;
        // Stone adds grit whose level jumps at random. Noise is spread over -1..1, so about 15% of
        // samples exceed 0.7 and pass in full; the rest are cut to a fifth.
        if (s.index == 2) v += 0.3 * grit.Step(n, 2500, 0.8, 1) * (noise.Next() > 0.7 ? 1 : 0.2);
        // Paper replaces the body with a high-passed rustle, whereas stone and metal add to it.
        if (s.index == 3) v = 0.6 * grit.Step(n, 3000, 0.7, 2) * bump;
        if (s.index == 0) v += 0.08 * std::sin(2 * kPi * 640 / w * t) * bump;
        double env = std::min(1.0, t / 0.15) * std::min(1.0, (1.2 - t) / 0.2);
        b[i] = static_cast<float>(v * env);
    }
    Finish(b, 0.35 + 0.15 * w);
    return b;
}

Buffer MenuLoop(Noise& noise) {
    // At 84 beats a minute a beat is 0.714 s and the loop about 22.9 s.
    const double beat = 60.0 / 84.0;
    Buffer b = Silence(beat * 32);  // eight bars
    const std::vector<std::vector<double>> chords = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 67}};
    for (int bar = 0; bar < 8; ++bar) {
        const auto& chord = chords[bar % 4];
        double at = bar * 4 * beat;
        Pad(b, at, chord, 4 * beat, 0.12);
        Pluck(b, at, MidiHz(chord[0] - 24), 4 * beat, 0.35, noise, 0.2);
        // Positions within the four-note chord, so values must stay in 0..3. Eight half-beat steps
        // fill the bar; each note rings 1.5 s, and the last ones wrap into the loop's start.
        const int pattern[] = {0, 2, 1, 3, 2, 1, 3, 2};
        for (int step = 0; step < 8; ++step)
            Pluck(b, at + step * beat / 2, MidiHz(chord[pattern[step]] + 12), 1.5, step % 2 ? 0.16 : 0.22, noise, 0.6);
    }
    Finish(b, 0.7, true);
    return b;
}

Buffer PlayLoop(Noise& noise) {
    const double beat = 60.0 / 108.0;
    Buffer b = Silence(beat * 32);
    const std::vector<std::vector<double>> chords = {{62, 65, 69}, {58, 62, 65}, {53, 57, 60}, {60, 64, 67}};
    for (int bar = 0; bar < 8; ++bar) {
        const auto& chord = chords[bar % 4];
        double at = bar * 4 * beat;
        Pad(b, at, chord, 4 * beat, 0.08);
        for (int q = 0; q < 4; ++q) {
            // The bass sits two octaves under the chord's first note, and the fourth beat moves up
            // 7 semitones, a fifth, to lead on.
            Pluck(b, at + q * beat, MidiHz(chord[0] - 24 + (q == 3 ? 7 : 0)), beat, 0.4, noise, 0.15);
            // A gain of 0 mutes the second and fourth beats, leaving the kick on the first and
            // third.
            Thump(b, at + q * beat, 55, 0.18, q % 2 ? 0.0 : 0.35);
            NoiseHit(b, at + q * beat + beat / 2, 7000, 1.0, 0.04, 0.08, noise, 2);
        }
        // These chords have three notes, so the positions stay in 0..2. Even bars stop after five
        // steps to leave a pause; odd bars play all eight.
        const int melody[] = {2, 1, 0, 1, 2, 2, 1, 0};
        for (int step = 0; step < 8; ++step)
            if (bar % 2 == 1 || step < 5)
                Pluck(b, at + step * beat / 2, MidiHz(chord[melody[step]] + 12), 1.0, 0.2, noise, 0.7);
    }
    Finish(b, 0.7, true);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "assets/Audio";
    // One source feeds the sounds in the order below. Adding, removing or reordering noise draws
    // also changes the noise in the sounds made after that point.
    Noise noise;
    std::vector<std::pair<std::string, Buffer>> sounds;
    auto add = [&](const std::string& name, std::function<void(Buffer&)> make, double seconds, double peak = 0.8) {
        Buffer b = Silence(seconds);
        make(b);
        Finish(b, peak);
        sounds.emplace_back(name, std::move(b));
    };
    add("ButtonSound", [&](Buffer& b) { Bell(b, 0, 1320, 0.12, 1.0, 2.0, 0.8); NoiseHit(b, 0, 4000, 2, 0.01, 0.3, noise); }, 0.15, 0.6);
    add("PushingButton", [&](Buffer& b) { Thump(b, 0, 140, 0.1, 1.0); NoiseHit(b, 0, 2200, 3, 0.05, 0.7, noise); Bell(b, 0.05, 880, 0.2, 0.3); }, 0.3, 0.7);
    add("ClosingButton", [&](Buffer& b) { Thump(b, 0, 110, 0.12, 1.0); NoiseHit(b, 0, 1600, 3, 0.05, 0.7, noise); Bell(b, 0.05, 660, 0.2, 0.3); }, 0.3, 0.7);
    // Four rising notes, 72, 76, 79 and 84, start 0.08 s apart. The last ends at 0.84 s, inside
    // the 0.95 s buffer.
    add("Capture", [&](Buffer& b) { for (int k = 0; k < 4; ++k) Bell(b, k * 0.08, MidiHz(72 + (int[]){0, 4, 7, 12}[k]), 0.6, 0.6); }, 0.95);
    add("WindSound", [&](Buffer& b) {
        Filter f;
        for (std::size_t i = 0; i < b.size(); ++i) {
            // Half a sine over the 1.6 s buffer starts and ends at zero. It drives both loudness
            // and cutoff, which climbs from 500 to 1200 Hz and back.
            double t = T(i), swell = std::sin(kPi * t / 1.6);
            b[i] = static_cast<float>(swell * swell * f.Step(noise.Next(), 500 + 700 * swell, 4, 1));
        }
    }, 1.6, 0.6);
    add("rotate", [&](Buffer& b) {
        Filter f;
        double phase = 0;
        for (std::size_t i = 0; i < b.size(); ++i) {
            double t = T(i);
            // The phase counts whole turns, not radians, so its fraction gives the sawtooth
            // directly. The pitch wavers between 73 and 97 Hz three times a second.
            phase += (85 + 12 * std::sin(2 * kPi * 3 * t)) / kRate;
            double saw = 2 * (phase - std::floor(phase)) - 1;
            double env = std::min(1.0, t / 0.08) * std::min(1.0, (0.9 - t) / 0.2);
            b[i] = static_cast<float>(env * f.Step(saw + 0.2 * noise.Next(), 900, 3, 1));
        }
    }, 0.9, 0.6);
    add("RotateMetal", [&](Buffer& b) { Metal(b, 0, 310, 0.9, 0.7); Metal(b, 0.25, 347, 0.65, 0.4); NoiseHit(b, 0, 3500, 4, 0.3, 0.2, noise); }, 0.9, 0.6);
    add("OpenDoor", [&](Buffer& b) {
        Filter f;
        for (std::size_t i = 0; i < b.size(); ++i) {
            // The scrape holds until 0.8 s and then dies quickly, just as the thump and the metal
            // ring below mark the stop.
            double t = T(i), env = t < 0.8 ? std::min(1.0, t / 0.1) : std::exp(-(t - 0.8) * 20);
            b[i] = static_cast<float>(0.6 * env * f.Step(noise.Next(), 240, 2, 1));
        }
        Thump(b, 0.8, 70, 0.3, 1.0);
        Metal(b, 0.8, 260, 0.35, 0.25);
    }, 1.2, 0.7);
    add("Misc_Lightning", [&](Buffer& b) {
        NoiseHit(b, 0, 5000, 0.6, 0.25, 1.0, noise, 2);
        Filter f;
        for (std::size_t i = 0; i < b.size(); ++i) {
            double t = T(i), env = std::exp(-t * 1.8) * (0.6 + 0.4 * std::sin(2 * kPi * 2.3 * t));
            // Added to the buffer, since a plain assignment would erase the crack made by NoiseHit
            // above.
            b[i] += static_cast<float>(1.6 * env * f.Step(noise.Next(), 120, 1, 0));
        }
    }, 2.0, 0.8);
    add("SaveSound", [&](Buffer& b) { Bell(b, 0, MidiHz(79), 0.6, 0.7); Bell(b, 0.12, MidiHz(84), 0.7, 0.8); }, 0.85, 0.6);
    add("failSound", [&](Buffer& b) {
        const double notes[] = {64, 60, 57};
        for (int k = 0; k < 3; ++k) Pluck(b, k * 0.2, MidiHz(notes[k]), 0.6, 0.8, noise, 0.3);
        Thump(b, 0.4, 60, 0.4, 0.6);
    }, 1.1, 0.7);
    add("Ready", [&](Buffer& b) { Bell(b, 0, MidiHz(81), 0.3, 0.7, 2.0, 1.0); Bell(b, 0.5, MidiHz(81), 0.3, 0.7, 2.0, 1.0); Bell(b, 1.0, MidiHz(88), 0.8, 0.9, 2.0, 1.2); }, 1.8, 0.6);
    add("Settlement", [&](Buffer& b) {
        const double notes[] = {72, 76, 79, 84};
        for (int k = 0; k < 4; ++k) Bell(b, k * 0.12, MidiHz(notes[k]), 1.4, 0.6);
        // The chord enters at 0.48 s, one 0.12 s step after the last bell, and carries on the
        // rhythm of the run.
        Pad(b, 0.48, {60, 64, 67, 72}, 1.6, 0.5);
        for (int k = 0; k < 4; ++k) Pluck(b, 0.48 + k * 0.05, MidiHz(notes[k] - 12), 1.5, 0.3, noise, 0.5);
    }, 2.2, 0.7);
    const Surface surfaces[] = {{"Metal", 0}, {"Wood", 1}, {"Stone", 2}, {"Paper", 3}};
    const BallKind balls[] = {{"Paper", 0.7}, {"Wood", 1.0}, {"Stone", 1.5}};
    for (const BallKind& ball : balls)
        for (const Surface& s : surfaces) {
            // The ball comes first and the surface second, as in Hit_Wood_Stone. Three balls on
            // four surfaces give 24 sounds.
            sounds.emplace_back(std::string("Hit_") + ball.name + "_" + s.name, Impact(s, ball, noise));
            sounds.emplace_back(std::string("Roll_") + ball.name + "_" + s.name, Roll(s, ball, noise));
        }
    sounds.emplace_back("MenuLoop", MenuLoop(noise));
    sounds.emplace_back("PlayLoop", PlayLoop(noise));
    // The first failed file ends the run with status 1; files written before it stay.
    for (const auto& [name, b] : sounds)
        if (!Write(folder, name, b)) return 1;
    std::printf("%zu sounds written to %s\n", sounds.size(), folder.c_str());
    return 0;
}
