#include "cells/PopCell.h"

// The idle effects of the obstacle and special cells. The board starts and
// stops them by visibility (and from its idle timer); each flag says the
// effect is attached, so starting twice or stopping an idle cell is harmless.
// The pictures of these effects come with the cells' own behaviour.

void PopCell::doSpiritWait() { spiritWaiting = true; }
void PopCell::hideSpiritWait() { spiritWaiting = false; }
void PopCell::doPopWait() { popWaiting = true; }
void PopCell::hidePopWait() { popWaiting = false; }
void PopCell::doNailWait() { nailWaiting = true; }
void PopCell::hideNailWait() { nailWaiting = false; }
void PopCell::doRadialWait() { radialWaiting = true; }
void PopCell::hideRadialWait() { radialWaiting = false; }
void PopCell::doIceWait() {}
void PopCell::doDanWait() {}
void PopCell::doBatWait() {}
void PopCell::doSpider(int) {}
