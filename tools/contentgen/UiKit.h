#pragma once
// Shared pieces of the interface art: buttons, badges, icons and captions in
// one style (rounded, glossy, dark outline, soft shadow).
#include "tools/contentgen/Paint.h"

#include <string>

namespace contentgen {

namespace ui {
Rgb green();
Rgb orange();
Rgb blue();
Rgb pink();
Rgb grey();
Rgb cream();
Rgb brown();
Rgb ink(); // outline and text shadow colour
}

// A glossy pill button filling w × h, with an optional caption.
void pillButton(cairo_t* cr, double w, double h, Rgb colour, const std::string& label = "",
                double textSize = 0);
// A round glossy button with an icon drawn by the caller afterwards.
void roundButton(cairo_t* cr, double cx, double cy, double r, Rgb colour);
// A banner ribbon across the top of a dialog.
void ribbon(cairo_t* cr, double x, double y, double w, double h, Rgb colour);
// A wide caption in outlined candy letters filling w × h.
void caption(cairo_t* cr, double w, double h, const std::string& s, Rgb top, Rgb bottom, double size = 0);

// Icons, centred on (cx, cy) with radius r.
void iconHeart(cairo_t* cr, double cx, double cy, double r, Rgb c = Rgb{-1, 0, 0, 0});
void iconCoin(cairo_t* cr, double cx, double cy, double r);
void iconStar(cairo_t* cr, double cx, double cy, double r, bool filled);
void iconGear(cairo_t* cr, double cx, double cy, double r);
void iconClose(cairo_t* cr, double cx, double cy, double r);
void iconPlay(cairo_t* cr, double cx, double cy, double r);
void iconLock(cairo_t* cr, double cx, double cy, double r);
void iconVideo(cairo_t* cr, double cx, double cy, double r, bool grey = false);
void iconNote(cairo_t* cr, double cx, double cy, double r, bool crossed);
void iconSpeaker(cairo_t* cr, double cx, double cy, double r, bool crossed);
void iconGift(cairo_t* cr, double cx, double cy, double r);
void iconClock(cairo_t* cr, double cx, double cy, double r);
void iconDrop(cairo_t* cr, double cx, double cy, double r);
void iconBird(cairo_t* cr, double cx, double cy, double r, Rgb body);
void iconHome(cairo_t* cr, double cx, double cy, double r);
void iconScroll(cairo_t* cr, double cx, double cy, double r);
void iconTrophy(cairo_t* cr, double cx, double cy, double r);
void iconCalendar(cairo_t* cr, double cx, double cy, double r);
void iconSlot(cairo_t* cr, double cx, double cy, double r);
void iconCheck(cairo_t* cr, double cx, double cy, double r);
void iconArrows(cairo_t* cr, double cx, double cy, double r);

} // namespace contentgen
