// The remembering cast answers as dynamic_cast does over any mix of classes.
#include "engine/base/yqcastmemo.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace castmemo_test {

struct Shape {
    virtual ~Shape() = default;
};
struct Round {
    virtual ~Round() = default;
};
struct Square : Shape {};
struct Circle : Shape, Round {};
struct Ring : Circle {};
struct Dot : Shape {};

TEST(YqCastMemo, AnswersAsTheCastOverRunsAndMixesOfClasses)
{
    std::vector<std::unique_ptr<Shape>> shapes;
    std::mt19937 random(3);
    for (int i = 0; i < 400; ++i) {
        // Runs of one class, as entities of one kind follow each other, broken at random.
        const uint32_t pick = i < 100 ? 0 : random() % 4;
        if (pick == 0)
            shapes.push_back(std::make_unique<Square>());
        else if (pick == 1)
            shapes.push_back(std::make_unique<Circle>());
        else if (pick == 2)
            shapes.push_back(std::make_unique<Ring>());
        else
            shapes.push_back(std::make_unique<Dot>());
    }
    shapes.push_back(nullptr);
    YqCastMemo<Round> asRound;
    YqCastMemo<const Circle> asCircle;
    int rounds = 0;
    for (const auto& shape : shapes) {
        EXPECT_EQ(asRound(shape.get()), dynamic_cast<Round*>(shape.get()));
        const Shape* fixed = shape.get();
        EXPECT_EQ(asCircle(fixed), dynamic_cast<const Circle*>(fixed));
        rounds += asRound(shape.get()) ? 1 : 0;
    }
    EXPECT_GT(rounds, 0);
}

} // namespace castmemo_test
