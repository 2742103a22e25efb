#pragma once

#include <QApplication>
#include <QString>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

// One user action of a table of undoable steps: setUp does what is not a
// step of its own (typing), act does the step called name.
struct UndoStep {
    const char* name;
    std::function<void()> setUp;
    std::function<void()> act;
};

// Does each step on the state the one before left, then checks that the
// step changed state(), is named on the history, that undo leaves state()
// as before it and redo as after it.
inline void ExpectEachStepTakenBack(QUndoStack* history, std::span<const UndoStep> steps,
                                    const std::function<std::string()>& state)
{
    int number = 0;
    for (const UndoStep& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << number++ << " " << step.name);
        if (step.setUp)
            step.setUp();
        const std::string before = state();
        step.act();
        const std::string after = state();
        ASSERT_NE(after, before);
        EXPECT_EQ(history->undoText(), QString::fromLatin1(step.name));
        history->undo();
        EXPECT_EQ(state(), before);
        history->redo();
        EXPECT_EQ(state(), after);
        // The next click lands where the user sees the controls.
        QApplication::processEvents();
    }
}
