/*
 * Assembles the parts that dialogs have in common from the basic node builders, and writes their
 * usual motion into a timeline. Captions are measured with textWidth and shrunk before the node is
 * made.
 */
#include "tools/contentgen/LayoutKit.h"

#include "tools/contentgen/Paint.h"

namespace contentgen {

// Anchored and placed at its centre, (400, 640), so that scale keys work around the middle.
LNode screenPanel(const std::string& name)
{
    LNode p = Panel(name, kDesignW, kDesignH);
    p.anchor(0.5, 0.5).pos(kDesignW / 2, kDesignH / 2);
    return p;
}

LNode ribbonTitle(const std::string& name, double x, double y, const std::string& title, const std::string& ribbon)
{
    // The title shrinks until it fits the ribbon's middle; the dialog texts
    // use the same font as the measure (fonts/COCON.OTF).
    double size = 44;
    // Goes down from 44 in steps of 2 and stops at 24, even if the title is still wider than 360.
    while (size > 24 && textWidth(title, size, Face::Rounded) > 360)
        size -= 2;
    LNode r = Sprite(name, ribbon, x, y);
    r.add(whiteLabel("title", title, size, 280, 70));
    return r;
}

// The node is always called "card", so a parent can hold only one.
LNode card(const std::string& image, double cy, const std::string& title, const std::string& ribbon)
{
    LNode c = Sprite("card", image, kDesignW / 2, cy);
    c.z(-1);
    return c;
    (void)title;
    (void)ribbon;
}

// The colour becomes part of the picture's name: "pink" needs btn_pink.png. The caption shrinks to
// 240 wide, but not below 18.
LNode pill(const std::string& name, const std::string& colour, double x, double y, const std::string& caption,
           double size)
{
    while (size > 18 && textWidth(caption, size, Face::Rounded) > 240)
        size -= 2;
    return Button(name, "CSBs/Common/btn_" + colour + ".png", x, y, caption, size);
}

LNode closeButton(const std::string& name, double x, double y) { return Button(name, "CSBs/Common/btnClose.png", x, y); }

LNode label(const std::string& name, const std::string& text, double size, double x, double y, double w, double h)
{
    return Text(name, text, size, x, y, w, h);
}

LNode whiteLabel(const std::string& name, const std::string& text, double size, double x, double y)
{
    LNode t = Text(name, text, size, x, y);
    t.color(255, 255, 255);
    return t;
}

void dialogMotion(Timeline& t, const std::string& target, int openEnd, int idleStart, int idleEnd, int closeStart,
                  int closeEnd, const std::string& idleTarget)
{
    // The pop takes at most 30 frames; with openEnd 95 the rest of the range stands still at full
    // size.
    t.popIn(target, 0, std::min(openEnd, 30));
    t.key(target, "scale", openEnd, J::pair(1.0, 1.0));
    t.range("open", 0, openEnd);
    if (idleEnd > idleStart) {
        t.range("idle", idleStart, idleEnd);
        if (!idleTarget.empty())
            t.pulse(idleTarget, idleStart, idleEnd, 0.05);
    }
    // An empty or reversed span means no closing motion. The key on closeStart is replaced by
    // popOut's own, which carries the ease "backIn".
    if (closeEnd > closeStart) {
        t.key(target, "scale", closeStart, J::pair(1.0, 1.0));
        t.popOut(target, closeStart, closeEnd);
        t.range("close", closeStart, closeEnd);
    }
}

} // namespace contentgen
