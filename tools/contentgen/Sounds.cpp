// Sound effects and music loops, synthesized: pops, whooshes, chimes,
// explosions and short songs, one per name the game plays.
#include "tools/contentgen/Audio.h"
#include "tools/contentgen/Generator.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace contentgen {

namespace {

// Each instance holds its own state, so the samples of a voice depend on its seed alone, not on
// which other sounds were made before it or on the order in which jobs run.
struct Noise {
    // Deterministic white noise.
    unsigned s;
    // The arithmetic wraps at 32 bits, and the multiplication sends neighbouring seeds, such as
    // the 19 + i of a recipe's loop, to states far apart. Seed 0 starts at 2891336453 and not at
    // zero, a state the shifts in next() could never leave.
    explicit Noise(unsigned seed) : s(seed * 747796405u + 2891336453u) {}
    float next()
    {
        // The shifts work on the whole word and feed each other, so a changed distance or order
        // gives a different sequence and alters the noises and the song melodies alike.
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Dividing by 2 to the power 31 maps the word to 0..2, and the subtraction to -1..1. The
        // top end is reachable: a state close to 2 to the power 32 rounds up when it becomes a
        // float and yields exactly 1.
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
};

Samples silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0f); }

// Mixes s into a track from a time in seconds and lengthens the track if needed. Sums are not
// clipped here, so overlapping voices may pass 1 until normalise() scales the result. The time
// must not be negative, as it becomes an unsigned offset.
void add(Samples& into, const Samples& s, double at, double gain = 1)
{
    size_t off = static_cast<size_t>(at * kRate);
    // New room is filled with zeros, so a gap between two voices is silence, and a recipe may
    // start from an empty buffer.
    if (into.size() < off + s.size())
        into.resize(off + s.size(), 0.0f);
    for (size_t i = 0; i < s.size(); ++i)
        into[off + i] += static_cast<float>(s[i] * gain);
}

enum class Wave { Sine, Triangle, Square, Saw };

// The phase counts cycles, not radians: 0.25 is a quarter of the way through the wave.
double osc(Wave w, double phase)
{
    // Taking the floor away leaves a fraction from 0 up to but not including 1, so a phase that
    // keeps growing repeats the same cycle.
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine: return std::sin(2 * M_PI * p);
    // Runs from 1 at p = 0 through 0 at p = 0.25 to -1 at p = 0.5 and back. It therefore starts at
    // its peak, and the attack ramp in tone() is what hides that jump.
    case Wave::Triangle: return 4 * std::fabs(p - 0.5) - 1;
    case Wave::Square: return p < 0.5 ? 0.7 : -0.7;
    case Wave::Saw: return 2 * p - 1;
    }
    return 0;
}

// A tone gliding from f0 to f1 with an attack and an exponential decay.
Samples tone(double f0, double f1, double dur, Wave w = Wave::Sine, double attack = 0.005, double decay = 6,
             double vibrato = 0)
{
    Samples s(static_cast<size_t>(dur * kRate));
    // The phase is summed sample by sample because the frequency changes on the way; computing it
    // as f * t would bend the pitch away from the intended glide.
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The glide covers equal ratios in equal times, as the ear hears pitch: from 300 to 900
        // the midpoint is about 520, not 600. Both ends must therefore be above zero. Vibrato is a
        // fraction of the frequency, swinging 6 times a second.
        double f = f0 * std::pow(f1 / f0, t / dur) * (1 + vibrato * std::sin(2 * M_PI * 6 * t));
        phase += f / kRate;
        // Three factors shape the level: a linear rise over attack seconds, a decay per second (6
        // leaves about 5% after half a second) and a fade over the last 10 ms, without which the
        // cut would click. The attack must be above zero, or the first sample divides zero by
        // zero.
        double env = std::min(1.0, t / attack) * std::exp(-decay * t) * std::min(1.0, (dur - t) / 0.01);
        s[i] = static_cast<float>(osc(w, phase) * env);
    }
    return s;
}

// A bell: a few inharmonic partials that ring out.
Samples bell(double f, double dur, double decay = 4)
{
    Samples s = tone(f, f, dur, Wave::Sine, 0.002, decay);
    // The upper partials are not whole multiples of f, which gives the metallic colour, and they
    // die faster: with a decay of 4 they use 6.4 and 10. They share the duration of the first
    // tone, so the mix does not grow longer.
    add(s, tone(f * 2.76, f * 2.76, dur, Wave::Sine, 0.002, decay * 1.6), 0, 0.35);
    add(s, tone(f * 5.4, f * 5.4, dur, Wave::Sine, 0.002, decay * 2.5), 0, 0.15);
    return s;
}

// Filtered noise; the one-pole cutoff glides from c0 to c1 (0..1).
Samples noise(double dur, double c0, double c1, double decay, unsigned seed, double attack = 0.003)
{
    Noise n(seed);
    Samples s(static_cast<size_t>(dur * kRate));
    double y = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double c = c0 + (c1 - c0) * t / dur;
        // y moves the fraction c of the way to each new random value. Near 1 the noise passes
        // almost raw and bright; near 0 only slow movement is left, which is both duller and
        // quieter.
        y += c * (n.next() - y);
        double env = std::min(1.0, t / attack) * std::exp(-decay * t) * std::min(1.0, (dur - t) / 0.01);
        // The factor 1.6 wins back part of the level lost in the filter, so with a high cutoff a
        // sample can pass 1.
        s[i] = static_cast<float>(y * env * 1.6);
    }
    return s;
}

Samples arpeggio(const std::vector<double>& notes, double step, double ring, double gain = 0.5)
{
    Samples s;
    for (size_t i = 0; i < notes.size(); ++i)
        add(s, bell(notes[i], ring), i * step, gain);
    return s;
}

// Scales the loudest sample to peak, up as well as down. The gains in a recipe thus set only the
// balance between its voices; a gain shared by all of them has no effect on the final loudness.
void normalise(Samples& s, double peak)
{
    float m = 0;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    // An empty or fully silent buffer stays as it is, since dividing by its peak would be a
    // division by zero.
    if (m <= 0)
        return;
    for (float& v : s)
        v = static_cast<float>(v / m * peak);
}

// Twelve semitones double the frequency: note(0) is 440, note(12) is 880 and note(3) about 523.25.
double note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

using Recipe = std::function<Samples()>;

// Pairs each output path with a function that makes its samples. Building the list synthesizes
// nothing; the work is done when a recipe is called.
std::vector<std::pair<std::string, Recipe>> effects()
{
    // The recipes that use these pitches capture them by value, because they are called after this
    // function has returned.
    const double C5 = note(3), E5 = note(7), G5 = note(10), C6 = note(15), E6 = note(19), G6 = note(22);
    std::vector<std::pair<std::string, Recipe>> list = {
        {"Sounds/shoot.mp3", [] { Samples s = noise(0.25, 0.05, 0.6, 12, 1); add(s, tone(300, 900, 0.15, Wave::Sine, 0.005, 10), 0, 0.6); return s; }},
        {"Sounds/jichuxiao.mp3", [] { Samples s = tone(1100, 380, 0.12, Wave::Sine, 0.002, 25); add(s, noise(0.05, 0.8, 0.3, 60, 2), 0, 0.4); return s; }},
        {"Sounds/spider.mp3", [] { Samples s = tone(180, 90, 0.3, Wave::Saw, 0.01, 8); add(s, noise(0.2, 0.3, 0.1, 15, 3), 0.05, 0.5); return s; }},
        {"Sounds/boomerang_swish.mp3", [] { return noise(0.4, 0.02, 0.4, 4, 4, 0.15); }},
        {"Sounds/allClear.mp3", [=] { return arpeggio({C5, E5, G5, C6, E6, G6}, 0.07, 0.8); }},
        {"Sounds/sou.mp3", [] { return noise(0.35, 0.4, 0.02, 5, 5, 0.05); }},
        {"Sounds/huanhu.mp3", [] {
             // A cheering crowd: many voices of noise with wobbling pitch.
             Samples s = noise(1.6, 0.15, 0.1, 1.5, 6, 0.2);
             // Eight detuned saw voices enter 0.05 s apart. The last glides from 615 to 660 and
             // ends at 0.35 + 1.2 = 1.55 s, just inside the 1.6 s of noise.
             for (int i = 0; i < 8; ++i)
                 add(s, tone(300 + i * 45, 380 + i * 40, 1.2, Wave::Saw, 0.1, 2, 0.03), i * 0.05, 0.08);
             return s; }},
        {"Sounds/bird2.mp3", [] { Samples s; for (int i = 0; i < 3; ++i) add(s, tone(2200, 3200, 0.09, Wave::Sine, 0.005, 12, 0.05), i * 0.12); return s; }},
        {"Sounds/m_star1.mp3", [=] { return arpeggio({G5, C6, E6}, 0.08, 0.6); }},
        {"Sounds/Ice.mp3", [] { Samples s = noise(0.3, 0.9, 0.6, 14, 7); add(s, bell(2600, 0.4, 9), 0, 0.4); add(s, bell(3300, 0.3, 10), 0.04, 0.3); return s; }},
        {"Sounds/change.mp3", [] { return tone(400, 1200, 0.3, Wave::Triangle, 0.01, 5, 0.04); }},
        {"Sounds/egg.mp3", [] { Samples s = noise(0.12, 0.6, 0.3, 30, 8); add(s, noise(0.1, 0.7, 0.3, 40, 9), 0.09, 0.8); return s; }},
        {"Sounds/bomb1.mp3", [] { Samples s = noise(0.8, 0.5, 0.02, 5, 10); add(s, tone(120, 40, 0.5, Wave::Sine, 0.002, 6), 0, 0.9); return s; }},
        {"Sounds/bomb4.mp3", [] { Samples s = noise(1.2, 0.6, 0.01, 3, 11); add(s, tone(90, 30, 0.9, Wave::Sine, 0.002, 4), 0, 1.0); return s; }},
        {"Sounds/missile.mp3", [] { Samples s = noise(0.6, 0.05, 0.5, 3, 12, 0.02); add(s, tone(400, 1400, 0.5, Wave::Saw, 0.01, 3), 0, 0.2); return s; }},
        {"Sounds/radical.mp3", [] { Samples s = noise(0.5, 0.1, 0.6, 4, 13, 0.01); add(s, tone(700, 2000, 0.35, Wave::Square, 0.01, 5), 0, 0.15); return s; }},
        {"Sounds/Vine_clear.mp3", [] { Samples s = noise(0.5, 0.2, 0.05, 4, 14, 0.02); add(s, tone(200, 500, 0.4, Wave::Triangle, 0.02, 4), 0, 0.4); return s; }},
        {"Sounds/shucailan.mp3", [=] { Samples s = arpeggio({E5, G5, E6}, 0.05, 0.4, 0.4); add(s, noise(0.2, 0.4, 0.1, 12, 15), 0, 0.3); return s; }},
        {"Sounds/spiritHouse.mp3", [=] { return arpeggio({C5, G5, E6, C6, G6}, 0.09, 0.9, 0.4); }},
        {"Sounds/spirit.mp3", [] { return tone(800, 1800, 0.4, Wave::Sine, 0.02, 5, 0.06); }},
        {"Sounds/FireworkShot1.ogg", [] { Samples s = noise(0.5, 0.05, 0.4, 5, 16, 0.05); add(s, noise(0.5, 0.7, 0.05, 7, 17), 0.45, 0.8); return s; }},
        {"Sounds/chain_break.mp3", [] { Samples s = noise(0.1, 0.9, 0.5, 30, 18); add(s, bell(1800, 0.4, 8), 0.02, 0.5); add(s, bell(2400, 0.4, 8), 0.08, 0.4); return s; }},
        {"Sounds/saveBird.mp3", [=] { Samples s = arpeggio({G5, C6, E6, G6}, 0.06, 0.5, 0.35); for (int i = 0; i < 2; ++i) add(s, tone(2500, 3500, 0.08, Wave::Sine, 0.005, 12), 0.3 + i * 0.1, 0.4); return s; }},
        {"Sounds/butterfly_fly.mp3", [] { Samples s; for (int i = 0; i < 6; ++i) add(s, noise(0.06, 0.3, 0.1, 30, 19 + i), i * 0.07, 0.6); return s; }},
        {"Sounds/getwarter.mp3", [] { Samples s = tone(600, 1400, 0.15, Wave::Sine, 0.003, 12); add(s, tone(900, 1800, 0.12, Wave::Sine, 0.003, 14), 0.08, 0.6); return s; }},
        {"Sounds/good.mp3", [=] { return arpeggio({C5, E5, G5}, 0.07, 0.5); }},
        {"Sounds/nice.ogg", [=] { return arpeggio({E5, G5, C6, E6}, 0.07, 0.6); }},
        {"Sounds/excellent.mp3", [=] { return arpeggio({C5, E5, G5, C6, E6, G6}, 0.06, 0.8); }},
        {"Sounds/firework.mp3", [] { Samples s; for (int i = 0; i < 4; ++i) { add(s, noise(0.4, 0.05, 0.4, 6, 30 + i, 0.05), i * 0.35, 0.5); add(s, noise(0.6, 0.7, 0.05, 6, 40 + i), i * 0.35 + 0.38, 0.8); } return s; }},
        {"Sounds/WinEff.mp3", [=] { Samples s = arpeggio({C5, E5, G5, C6}, 0.12, 1.0); add(s, arpeggio({E6, G6, note(27)}, 0.08, 1.2), 0.5, 0.6); return s; }},
        {"Sounds/popup_star1.mp3", [=] { return arpeggio({C6}, 0.1, 0.6, 0.7); }},
        {"Sounds/popup_star2.mp3", [=] { return arpeggio({E6}, 0.1, 0.6, 0.7); }},
        {"Sounds/popup_star3.mp3", [=] { return arpeggio({G6, note(27)}, 0.08, 0.8, 0.6); }},
        {"Sounds/map_star1.mp3", [=] { return arpeggio({G5, C6}, 0.06, 0.5, 0.6); }},
        {"Sounds/map_star2.mp3", [=] { return arpeggio({C6, E6}, 0.06, 0.5, 0.6); }},
        {"Sounds/map_star3.mp3", [=] { return arpeggio({E6, G6}, 0.06, 0.6, 0.6); }},
        {"Sounds/sound_gameover.mp3", [] { Samples s; const double n[4] = {note(3), note(2), note(1), note(-2)}; for (int i = 0; i < 4; ++i) add(s, tone(n[i], n[i] * 0.98, 0.4, Wave::Triangle, 0.01, 3), i * 0.3, 0.6); return s; }},
        {"Sounds/Higher_Lose.mp3", [] { Samples s; const double n[3] = {note(-2), note(-5), note(-9)}; for (int i = 0; i < 3; ++i) add(s, tone(n[i], n[i] * 0.97, 0.6, Wave::Triangle, 0.01, 2.5, 0.01), i * 0.4, 0.6); return s; }},
        {"Sounds/reward.mp3", [=] { Samples s = arpeggio({C5, G5, C6, E6, G6}, 0.05, 0.9, 0.4); add(s, noise(0.6, 0.9, 0.7, 6, 50, 0.05), 0.2, 0.1); return s; }},
        {"Sounds/targetdown.mp3", [] { return noise(0.35, 0.5, 0.02, 6, 51, 0.02); }},
        {"Sounds/targetUp.mp3", [] { return noise(0.35, 0.02, 0.5, 6, 52, 0.1); }},
        {"Sounds/buttonUp.mp3", [] { return tone(900, 1300, 0.08, Wave::Sine, 0.002, 30); }},
        {"Sounds/press.wav", [] { return tone(700, 500, 0.06, Wave::Sine, 0.002, 40); }},
        {"Sounds/sky_come.mp3", [=] { Samples s = noise(1.2, 0.02, 0.2, 1.5, 53, 0.4); add(s, arpeggio({C5, G5, E6}, 0.2, 1.0, 0.3), 0.3); return s; }},
        {"Sounds/tree_sand_shock.mp3", [] { Samples s = noise(0.8, 0.1, 0.3, 3, 54, 0.1); for (int i = 0; i < 5; ++i) add(s, noise(0.08, 0.6, 0.2, 30, 60 + i), 0.1 + i * 0.1, 0.4); return s; }},
        {"Sounds/door.mp3", [] { Samples s = tone(160, 120, 0.5, Wave::Saw, 0.05, 3, 0.02); add(s, noise(0.15, 0.4, 0.1, 15, 55), 0.45, 0.8); add(s, tone(80, 50, 0.2, Wave::Sine, 0.002, 12), 0.47, 0.8); return s; }},
        {"Sounds/spin_2.mp3", [] { Samples s; for (int i = 0; i < 24; ++i) add(s, tone(1500, 1200, 0.03, Wave::Square, 0.001, 60), i * 0.06 + i * i * 0.001, 0.3); return s; }},
        {"Sounds/spin_3.mp3", [] { Samples s = tone(500, 250, 0.5, Wave::Triangle, 0.01, 4); add(s, tone(400, 200, 0.5, Wave::Triangle, 0.01, 4), 0.25, 0.8); return s; }},
    };
    for (int i = 1; i <= 7; ++i) {
        // The seven steps climb in whole tones across one octave, from note(3), about 523, to
        // note(15), about 1047.
        double f = note(3 + (i - 1) * 2);
        list.push_back({"Sounds/cont_erase" + std::to_string(i) + ".mp3", [f] { Samples s = bell(f, 0.4, 8); add(s, tone(f * 2, f * 2, 0.1, Wave::Sine, 0.002, 25), 0, 0.3); return s; }});
    }
    // Wraps each recipe so that its result is levelled. This has to follow the loop above, or the
    // cont_erase sounds would miss it.
    for (auto& [path, recipe] : list) {
        // The wrapper needs its own copy of the old recipe, since the list entry is about to be
        // replaced; a wrapper that looked the entry up again would call itself without end.
        Recipe inner = recipe;
        recipe = [inner] {
            Samples s = inner();
            normalise(s, 0.8);
            return s;
        };
    }
    return list;
}

// A looping song: drums, bass, chords and a melody drawn from a pentatonic
// scale, in the key and tempo of its place in the game.
Samples song(int key, double bpm, unsigned seed, Wave lead, int bars)
{
    double beat = 60.0 / bpm;
    // A bar has four beats, so 8 bars at 112 beats a minute last 32 * 60 / 112, about 17.1
    // seconds.
    double length = bars * 4 * beat;
    Samples s = silence(length + 2);
    // Offsets in semitones above the key, one row per bar. bassRoot below holds the first note of
    // each row, so the two tables must change together.
    const int progression[4][3] = {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}}; // I V vi IV
    const int bassRoot[4] = {0, 7, 9, 5};
    // This scale leaves out the steps 5 and 11 semitones above the key, which keeps a randomly
    // chosen melody from clashing much with the chords.
    const int penta[5] = {0, 2, 4, 7, 9};
    // Only the melody draws from this generator. The drums build theirs from derived seeds, so a
    // change to them leaves the tune alone.
    Noise rnd(seed);
    for (int bar = 0; bar < bars; ++bar) {
        // The progression repeats every four bars; a bar count that is a multiple of four makes
        // the loop lead from the last chord back to the first.
        int chord = bar % 4;
        double t0 = bar * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            double t = t0 + b * beat;
            // A quick drop from 140 to 45 makes the drum thump, on each beat and stronger on the
            // first and third.
            add(s, tone(140, 45, 0.18, Wave::Sine, 0.002, 18), t, b % 2 == 0 ? 0.55 : 0.3);
            add(s, noise(0.05, 0.9, 0.8, 60, seed + bar * 8 + b), t + beat / 2, 0.12);
            // With b counted from 0, the odd values are the second and fourth beats, where the
            // backbeat falls.
            if (b % 2 == 1)
                add(s, noise(0.15, 0.5, 0.3, 20, seed + 999 + bar * 4 + b), t, 0.18);
            // The bass lies two octaves below the key: for key 3 the first chord gives note(-21),
            // about 131.
            double bf = note(key + bassRoot[chord] - 24);
            add(s, tone(bf, bf, beat * 0.9, Wave::Triangle, 0.01, 3), t, 0.35);
        }
        for (int k = 0; k < 3; ++k) {
            double f = note(key + progression[chord][k] - 12);
            add(s, tone(f, f, 4 * beat, Wave::Triangle, 0.15, 0.6, 0.004), t0, 0.09);
        }
        for (int e = 0; e < 8; ++e) {
            // A draw is spread evenly over -1..1, so about a third of the eighth notes are rests.
            // A rest uses one draw and a note three, so adding or moving a draw changes the rest
            // of the tune.
            if (rnd.next() < -0.35)
                continue;
            // Maps -1..1 to 0..5 and cuts to a whole number. The remainder catches a draw of
            // exactly 1, which would give 5 and run past the table.
            int degree = static_cast<int>((rnd.next() + 1) * 2.5) % 5;
            int octave = rnd.next() > 0.4 ? 12 : 0;
            double f = note(key + penta[degree] + octave);
            // At 0.45 of a beat the note ends before the next half-beat slot, so melody notes do
            // not overlap.
            add(s, tone(f, f, beat * 0.45, lead, 0.01, 5, 0.01), t0 + e * beat / 2, 0.16);
        }
    }
    // Fold the tail past the loop point back onto the start, so the loop is seamless.
    size_t n = static_cast<size_t>(length * kRate);
    // The surplus must be added before resize() cuts it off, and added rather than copied, to keep
    // the notes already at the start.
    for (size_t i = n; i < s.size(); ++i)
        s[i - n] += s[i];
    s.resize(n);
    // Levelled last, because the folding can raise the peak. The target is lower than the 0.8 of
    // the effects.
    normalise(s, 0.7);
    return s;
}

} // namespace

// Queues the work and makes no sound itself. Effects go six to a job, while each song gets a job
// of its own.
void soundJobs(std::vector<Job>& jobs)
{
    auto list = effects();
    for (size_t i = 0; i < list.size(); i += 6) {
        // The minimum stops the last batch at the end of the list when fewer than six entries
        // remain.
        std::vector<std::pair<std::string, Recipe>> batch(list.begin() + i, list.begin() + std::min(list.size(), i + 6));
        // The batch is captured by value, as the job sits in the caller's vector after the local
        // list is gone.
        jobs.push_back([batch](Output& out) {
            for (const auto& [path, recipe] : batch)
                out.add(path, encodeFor(path, recipe()));
        });
    }
    struct Music { std::string path; int key; double bpm; Wave lead; };
    std::vector<Music> music = {
        {"Sounds/mainnew.mp3", 3, 112, Wave::Triangle},
        {"Sounds/Mixdown1.mp3", 5, 100, Wave::Sine},
        {"Sounds/map2Bg.mp3", 0, 104, Wave::Triangle},
        {"Sounds/map4Bg.mp3", -2, 92, Wave::Sine},
        {"Sounds/map5Bg.mp3", 7, 116, Wave::Square},
        {"Sounds/map6Bg.mp3", -4, 88, Wave::Sine},
        {"Sounds/map7Bg.mp3", 2, 96, Wave::Triangle},
    };
    // The multiplication by 5 scatters the keys to 2, 7, 0, 5, -2, 3 and 8 while the tempo climbs
    // from 121 to 139. The lead alternates, square for odd numbers.
    for (int i = 1; i <= 7; ++i)
        music.push_back({"Sounds/fightbg" + std::to_string(i) + ".mp3", (i * 5) % 12 - 3, 118.0 + i * 3, i % 2 ? Wave::Square : Wave::Triangle});
    // Seeds follow the position in the list, so a song inserted in the middle gives the ones after
    // it new melodies; one appended at the end does not.
    unsigned seed = 100;
    for (const auto& m : music) {
        unsigned sd = seed++;
        // These paths all end in .mp3, so the encoder is called directly. The effects mix three
        // extensions and go through encodeFor().
        jobs.push_back([m, sd](Output& out) { out.add(m.path, encodeMp3(song(m.key, m.bpm, sd, m.lead, 8))); });
    }
}

} // namespace contentgen
