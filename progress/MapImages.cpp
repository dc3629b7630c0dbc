/*
 * Maps a section number to the paths of its pictures. The lists are built once and handed out by
 * reference, so the code that preloads pictures and the code that releases them walk the same
 * entries in the same order. Only paths are held here; no texture is loaded or freed. A picture
 * added to a section's layout has to be added to its list too if it is to be preloaded and
 * released with the others.
 */
#include "progress/MapImages.h"

namespace MapImages {

// Returns a reference to storage that lives until the program ends, so a caller may keep it
// without copying the strings. The lists are const and shared by all callers. An unknown number is
// no error: the caller gets an empty list and a loop over it does nothing.
const std::vector<std::string>& forSection(int section) {
    // Built on the first call, which C++ guarantees happens once even with several threads. The
    // position in the array is the section number minus one, so the order of the seven blocks
    // matters: swapping two would give each section the other's pictures. An eighth block needs a
    // larger array size and a wider range check in the return below.
    static const std::vector<std::string> lists[7] = {
        {
           "CSBs/LevelsScene/1-2.png", "CSBs/LevelsScene/grass.png", "CSBs/LevelsScene/grass1.png",
           "CSBs/LevelsScene/house1.png", "CSBs/LevelsScene/house2.png", "CSBs/LevelsScene/house3.png",
           "CSBs/LevelsScene/mogu.png", "CSBs/LevelsScene/smoke.png", "CSBs/LevelsScene/stone2.png",
           "CSBs/LevelsScene/stone3.png", "CSBs/LevelsScene/stone5.png", "CSBs/LevelsScene/stone6.png",
           "CSBs/LevelsScene/tree1.png", "CSBs/LevelsScene/tree2.png", "CSBs/LevelsScene/tree3.png",
           "CSBs/LevelsScene/tree4.png", "CSBs/LevelsScene/tree5.png",
        },
        {
           "CSBs/Map2Recouse/1.png", "CSBs/Map2Recouse/2-3.png", "CSBs/Map2Recouse/2-3-shui.png",
           "CSBs/Map2Recouse/3.png", "CSBs/Map2Recouse/4.png", "CSBs/Map2Recouse/5.png",
           "CSBs/Map2Recouse/6.png", "CSBs/Map2Recouse/7.png", "CSBs/Map2Recouse/10.png",
           "CSBs/Map2Recouse/11.png", "CSBs/Map2Recouse/12.png", "CSBs/Map2Recouse/13.png",
           "CSBs/Map2Recouse/14.png", "CSBs/Map2Recouse/15.png", "CSBs/Map2Recouse/16.png",
           "CSBs/Map2Recouse/Cloud.png", "CSBs/Map2Recouse/lan.png", "CSBs/Map2Recouse/map2.png",
           "CSBs/Map2Recouse/map2-0.png",
        },
        {
           "CSBs/Map3Recouse/1(1).png", "CSBs/Map3Recouse/1.png", "CSBs/Map3Recouse/2.png",
           "CSBs/Map3Recouse/3.png", "CSBs/Map3Recouse/3-1.png", "CSBs/Map3Recouse/3-4.png",
           "CSBs/Map3Recouse/4.png", "CSBs/Map3Recouse/5.png", "CSBs/Map3Recouse/6.png",
           "CSBs/Map3Recouse/7.png", "CSBs/Map3Recouse/8.png", "CSBs/Map3Recouse/9.png",
           "CSBs/Map3Recouse/10.png", "CSBs/Map3Recouse/11.png", "CSBs/Map3Recouse/12.png",
           "CSBs/Map3Recouse/13.png", "CSBs/Map3Recouse/14.png", "CSBs/Map3Recouse/18.png",
           "CSBs/Map3Recouse/Map3.png", "CSBs/Map3Recouse/map3-1.png", "CSBs/Map3Recouse/map3-2.png",
           "CSBs/Map3Recouse/tree3.png",
        },
        {
           "CSBs/Map4Recouse/1.png", "CSBs/Map4Recouse/2.png", "CSBs/Map4Recouse/3.png",
           "CSBs/Map4Recouse/4-5.png", "CSBs/Map4Recouse/4.png", "CSBs/Map4Recouse/5.png",
           "CSBs/Map4Recouse/6.png", "CSBs/Map4Recouse/7.png", "CSBs/Map4Recouse/8.png",
           "CSBs/Map4Recouse/9.png", "CSBs/Map4Recouse/10.png", "CSBs/Map4Recouse/11.png",
           "CSBs/Map4Recouse/13.png", "CSBs/Map4Recouse/air.png", "CSBs/Map4Recouse/board.png",
           "CSBs/Map4Recouse/fans.png", "CSBs/Map4Recouse/fish.png", "CSBs/Map4Recouse/map4.png",
           "CSBs/Map4Recouse/seaStar.png", "CSBs/Map4Recouse/seaStar2.png",
        },
        {
           "CSBs/Map5Recouse/1.png", "CSBs/Map5Recouse/2.png", "CSBs/Map5Recouse/3.png",
           "CSBs/Map5Recouse/4.png", "CSBs/Map5Recouse/5.png", "CSBs/Map5Recouse/6.png",
           "CSBs/Map5Recouse/7.png", "CSBs/Map5Recouse/8.png", "CSBs/Map5Recouse/9.png",
           "CSBs/Map5Recouse/10.png", "CSBs/Map5Recouse/11.png", "CSBs/Map5Recouse/12.png",
           "CSBs/Map5Recouse/13.png", "CSBs/Map5Recouse/14.png", "CSBs/Map5Recouse/15.png",
           "CSBs/Map5Recouse/16.png", "CSBs/Map5Recouse/17.png", "CSBs/Map5Recouse/18.png",
           "CSBs/Map5Recouse/19.png", "CSBs/Map5Recouse/20.png", "CSBs/Map5Recouse/map5.png",
           "CSBs/Map5Recouse/map5-1.png", "CSBs/Map5Recouse/map5-2.png",
        },
        {
           "CSBs/Map6Recouse/1.png", "CSBs/Map6Recouse/2.png", "CSBs/Map6Recouse/3.png",
           "CSBs/Map6Recouse/4.png", "CSBs/Map6Recouse/5.png", "CSBs/Map6Recouse/6.png",
           "CSBs/Map6Recouse/7.png", "CSBs/Map6Recouse/di.png", "CSBs/Map6Recouse/shui1.png",
           "CSBs/Map6Recouse/shui1-1.png", "CSBs/Map6Recouse/shui2.png", "CSBs/Map6Recouse/shui2-2.png",
           "CSBs/Map6Recouse/yinhuo.png",
        },
        {
           "CSBs/Map7Recouse/1.png", "CSBs/Map7Recouse/2.png", "CSBs/Map7Recouse/3.png",
           "CSBs/Map7Recouse/4.png", "CSBs/Map7Recouse/5.png", "CSBs/Map7Recouse/6.png",
           "CSBs/Map7Recouse/7.png", "CSBs/Map7Recouse/8.png", "CSBs/Map7Recouse/9.png",
           "CSBs/Map7Recouse/10.png", "CSBs/Map7Recouse/11.png", "CSBs/Map7Recouse/12.png",
           "CSBs/Map7Recouse/13.png", "CSBs/Map7Recouse/14.png", "CSBs/Map7Recouse/15.png",
           "CSBs/Map7Recouse/7di.png", "CSBs/Map7Recouse/cao.png", "CSBs/Map7Recouse/shan.png",
           "CSBs/Map7Recouse/yan.png",
        },
    };
    // Static as well, because a reference to a local list would dangle after the return.
    static const std::vector<std::string> none;
    // The range is tested before the index is formed: section 1 reads lists[0] and section 7 reads
    // lists[6], while 0, 8 or a negative number never touches the array.
    return section >= 1 && section <= 7 ? lists[section - 1] : none;
}

}  // namespace MapImages
