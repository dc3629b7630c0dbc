#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

/// What tells one map section from another: its layout, the names of its
/// parts and its music. The seven sections share one way of being built.
struct MapSectionPlan {
    /// A family of decoration names, "Sprite_%d" for first..last.
    struct Decorations {
        const char* format;
        int first, last;
        /// Drawn above everything of the section instead of by their height.
        bool fixedZ = false;
        /// Stays flat instead of standing up towards the camera.
        bool flat = false;
    };
    int number;                  // 1..7
    const char* layoutFile;
    const char* backgroundChild;
    int backgroundZ;
    int clouds;                  // 2 or 4
    std::vector<Decorations> decorations;
    /// "Button_1_%d"; reversed: the name formed with j holds level 40 N − j.
    const char* placeholderFormat;
    bool reversedPlaceholders;
    /// Names of the water nodes in the layout; for section 4 the one water
    /// node is a child of the background part.
    std::vector<const char*> waterNodes;
    bool waterInBackground;
    const char* waterShader;
    const char* waterNormalMap;
    const char* music;
};

/// A map section: 40 level buttons borrowed from Levels on the section's
/// layout, its background part moved into the map's inner container, clouds
/// the map fades in and out, standing decorations, water and music.
class MapSection : public engine::Node {
public:
    /// The section's tag: 990 + N; its background part 980 + N; its layout
    /// (990 + N) × 10; cloud "yunK" (990 + N) × 10 + K.
    static int sectionTag(int n) { return 990 + n; }
    static int backgroundTag(int n) { return 980 + n; }
    static int layoutTag(int n) { return (990 + n) * 10; }
    static int cloudTag(int n, int k) { return (990 + n) * 10 + k; }

    int getNumber() const { return plan_ ? plan_->number : 0; }
    int firstLevel() const { return (getNumber() - 1) * 40 + 1; }
    engine::Node* getLayout() const { return layout_; }
    engine::Node* getBackground() const { return background_; }

    void onEnter() override;
    void onExit() override;

    static constexpr int kLayoutZ = 100;
    static constexpr uint16_t kLoaderCameraMask = 2;

protected:
    /// Builds the section from its plan: layout, background, clouds, decorations, placeholders and water.
    void build(const MapSectionPlan& plan);

private:
    void placeBackground();
    void setUpClouds();
    void setUpDecorations();
    void placeButtons();
    void setUpWater();

    const MapSectionPlan* plan_ = nullptr;
    engine::Node* layout_ = nullptr;
    engine::Node* background_ = nullptr;
};
