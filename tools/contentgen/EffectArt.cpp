// Pictures that are parts of something else: the birds of the bird
// skeletons, and the particle textures.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Paint.h"
#include "tools/contentgen/Palette.h"
#include "tools/contentgen/UiKit.h"

#include <cmath>
#include <string>

namespace contentgen {

void addEffectArt(Art& a)
{
    // The six birds, one per bubble colour, each with the colour's symbol on
    // its chest so a freed bird can be matched to its bubble without colour.
    for (int i = 0; i < 6; ++i) {
        a.add(std::string("#bird") + static_cast<char>('1' + i), 120, 120, [i](cairo_t* cr, double w, double) {
            const BubbleColour& c = bubbleColour(i);
            iconBird(cr, w / 2, w / 2, w * 0.4, c.colour);
            drawSymbol(cr, c.symbol, w * 0.47, w * 0.6, w * 0.09, darker(c.colour, 0.6));
        });
    }
    // Particle textures.
    a.add("Plists/particle_dot.png", 32, 32, [](cairo_t* cr, double w, double) {
        radialFill(cr, w / 2, w / 2, w / 2, rgb(0xFFFFFF, 1), rgb(0xFFFFFF, 0));
        cairo_paint(cr);
    });
    a.add("Plists/particle_star.png", 32, 32, [](cairo_t* cr, double w, double) {
        starPath(cr, w / 2, w / 2, w / 2 - 1, w / 5, 4);
        setColour(cr, rgb(0xFFFFFF));
        cairo_fill(cr);
        radialFill(cr, w / 2, w / 2, w / 3, rgb(0xFFFFFF, 0.8), rgb(0xFFFFFF, 0));
        cairo_paint(cr);
    });
    a.add("Plists/particle_smoke.png", 64, 64, [](cairo_t* cr, double w, double) {
        radialFill(cr, w / 2, w / 2, w / 2, rgb(0xFFFFFF, 0.8), rgb(0xFFFFFF, 0));
        cairo_paint(cr);
    });
    a.add("Plists/particle_flame.png", 48, 48, [](cairo_t* cr, double w, double) {
        radialFill(cr, w / 2, w / 2, w / 2, rgb(0xFFFFE0, 1), rgb(0xFF6A10, 0));
        cairo_paint(cr);
    });
    a.add("Plists/particle_confetti.png", 20, 12, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 0, 0, w, h, 2);
        setColour(cr, rgb(0xFFFFFF));
        cairo_fill(cr);
    });
    a.alias("Animations/birdFly/particle_star.png", "Plists/particle_star.png");
    a.alias("Animations/birdFly/particle_dot.png", "Plists/particle_dot.png");
}

} // namespace contentgen
