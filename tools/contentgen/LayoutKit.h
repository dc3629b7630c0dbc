#pragma once
// Pieces shared by the dialog layouts: the full-screen "Panel_1", a card with
// a title ribbon, labelled buttons and the common open/idle/close motions.
#include "tools/contentgen/Layout.h"

#include <string>

namespace contentgen {

constexpr double kDesignW = 800;
constexpr double kDesignH = 1280;

// A transparent full-screen panel centred on the design, so scaling it in the
// timeline pops the whole dialog from its middle.
LNode screenPanel(const std::string& name);
// The dialog card with its ribbon and title text; cy is its centre.
LNode card(const std::string& image, double cy, const std::string& title, const std::string& ribbon = "CSBs/Common/ribbon.png");
LNode ribbonTitle(const std::string& name, double x, double y, const std::string& title,
                  const std::string& ribbon = "CSBs/Common/ribbon.png");
// A pill button with a caption; colour is green, orange, blue, pink or grey.
LNode pill(const std::string& name, const std::string& colour, double x, double y, const std::string& caption,
           double size = 40);
LNode closeButton(const std::string& name, double x, double y);
LNode label(const std::string& name, const std::string& text, double size, double x, double y, double w = 0,
            double h = 0);
LNode whiteLabel(const std::string& name, const std::string& text, double size, double x, double y);

// The usual dialog timeline: open [0, openEnd], idle loop [idleStart, idleEnd],
// close [closeStart, closeEnd], on the named target.
void dialogMotion(Timeline& t, const std::string& target, int openEnd, int idleStart, int idleEnd, int closeStart,
                  int closeEnd, const std::string& idleTarget = "");

} // namespace contentgen
