#pragma once
// The six bubble colours and their symbols. The colours differ in hue and in
// lightness, and each also carries its own inner symbol, so a player who
// cannot tell the colours apart can still tell the bubbles apart: on the
// board, in the launcher and on the aiming dots.
#include "tools/contentgen/Paint.h"

namespace contentgen {

enum class Symbol { Heart, Star, Circle, Triangle, Diamond, Square };

struct BubbleColour {
    char code;     // '1'..'6'
    Rgb colour;
    Symbol symbol;
    const char* name;
};

// Index 0..5 for the codes '1'..'6'.
const BubbleColour& bubbleColour(int index);
inline const BubbleColour& bubbleColourOf(char code) { return bubbleColour(code - '1'); }

// Draws the symbol centred on (cx, cy), r being its outer radius: white with
// a dark edge, so it reads on every colour.
void drawSymbol(cairo_t* cr, Symbol s, double cx, double cy, double r, Rgb edge);
void symbolPath(cairo_t* cr, Symbol s, double cx, double cy, double r);

// A glossy bubble of colour index i with its symbol, filling the circle.
void colourBubble(cairo_t* cr, int index, double cx, double cy, double r, bool symbol = true);

} // namespace contentgen
