/*
 * Runs a backtracking four-colouring in DSatur order over an adjacency list, with a greedy
 * fallback. Colouring holds the neighbour lists by reference, one colour per node (kNone while
 * uncoloured) and a countdown of steps. Run picks each next node through MostSaturated and tests
 * colours with Free. It hands over to Greedy when the countdown reaches zero or every choice is
 * exhausted. Greedy restarts from nothing and always finishes, so every node ends with a colour 0
 * to 3.
 */
#include "engine/core/basemap/four_colouring.h"

#include <array>

namespace orvane::engine::basemap {
namespace {

constexpr int kColours = 4;
constexpr int kNone = -1;

class Colouring {
public:
    Colouring(const std::vector<std::vector<std::size_t>>& neighbours, std::size_t stepLimit)
        : neighbours_(neighbours), colours_(neighbours.size(), kNone), steps_(stepLimit)
    {
    }

    std::vector<int> Run()
    {
        // An explicit stack of choices: each holds the node and the next colour to try.
        struct Choice {
            std::size_t node;
            int next;
        };
        std::vector<Choice> stack;
        std::size_t coloured = 0;
        // The stack holds one choice per coloured node, plus the node being retried after a
        // backtrack; when the two counts match, a fresh node must be chosen.
        while (coloured < colours_.size()) {
            // Each pass costs one step; a limit of 0 goes straight to the greedy colouring.
            if (steps_-- == 0)
                return Greedy();
            if (stack.size() == coloured)
                stack.push_back({MostSaturated(), 0});
            Choice& choice = stack.back();
            // Cleared first so that, if no colour fits, the node is left uncoloured when its
            // choice is popped.
            colours_[choice.node] = kNone;
            int colour = choice.next;
            while (colour < kColours && !Free(choice.node, colour))
                ++colour;
            if (colour < kColours) {
                colours_[choice.node] = colour;
                choice.next = colour + 1;
                ++coloured;
                continue;
            }
            // No colour fits: undo the previous choice and try its next colour.
            stack.pop_back();
            if (stack.empty())
                return Greedy();
            // The previous node loses its colour but keeps its next, so the following pass resumes
            // at the colour after the one it had.
            colours_[stack.back().node] = kNone;
            --coloured;
        }
        return colours_;
    }

private:
    bool Free(std::size_t node, int colour) const
    {
        for (const std::size_t other : neighbours_[node])
            if (colours_[other] == colour)
                return false;
        return true;
    }

    std::size_t MostSaturated() const
    {
        // Ties in saturation go to the node with more neighbours, then to the lowest index; only
        // called while some node is still uncoloured.
        std::size_t best = colours_.size();
        int bestSaturation = -1;
        std::size_t bestDegree = 0;
        for (std::size_t node = 0; node < colours_.size(); ++node) {
            if (colours_[node] != kNone)
                continue;
            std::array<bool, kColours> seen{};
            for (const std::size_t other : neighbours_[node])
                if (colours_[other] != kNone)
                    seen[static_cast<std::size_t>(colours_[other])] = true;
            const int saturation = static_cast<int>(seen[0]) + seen[1] + seen[2] + seen[3];
            const std::size_t degree = neighbours_[node].size();
            if (saturation > bestSaturation || (saturation == bestSaturation && degree > bestDegree)) {
                best = node;
                bestSaturation = saturation;
                bestDegree = degree;
            }
        }
        return best;
    }

    std::vector<int> Greedy()
    {
        std::fill(colours_.begin(), colours_.end(), kNone);
        for (std::size_t done = 0; done < colours_.size(); ++done) {
            const std::size_t node = MostSaturated();
            std::array<int, kColours> uses{};
            for (const std::size_t other : neighbours_[node])
                if (colours_[other] != kNone)
                    ++uses[static_cast<std::size_t>(colours_[other])];
            // Picks the colour the fewest coloured neighbours hold, lowest on ties: neighbours
            // coloured 0,1,2,3,0 give uses {2,1,1,1} and colour 1.
            int best = 0;
            for (int colour = 1; colour < kColours; ++colour)
                if (uses[static_cast<std::size_t>(colour)] < uses[static_cast<std::size_t>(best)])
                    best = colour;
            colours_[node] = best;
        }
        return colours_;
    }

    const std::vector<std::vector<std::size_t>>& neighbours_;
    std::vector<int> colours_;
    std::size_t steps_;
};

}  // namespace

std::vector<int> FourColour(const std::vector<std::vector<std::size_t>>& neighbours, std::size_t stepLimit)
{
    return Colouring(neighbours, stepLimit).Run();
}

}  // namespace orvane::engine::basemap
