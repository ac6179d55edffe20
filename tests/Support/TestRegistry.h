#pragma once

#include <QObject>

#include <functional>

// Test classes of one area register themselves, so an area's executable runs them all; child
// scenarios run when the executable is started again with MORNVALE_TEST_CHILD set to their name.
namespace TestRegistry {

using Factory = std::function<QObject *()>;
using Child = std::function<int()>;

bool addClass(const char *name, Factory factory);
bool addChild(const char *name, Child child);

int run(int argc, char *argv[]);

} // namespace TestRegistry

#define MORNVALE_TEST(Class)                                                                                 \
    static const bool registered_##Class = TestRegistry::addClass(#Class, [] { return new Class; })

#define MORNVALE_TEST_CHILD(name, function)                                                                  \
    static const bool registeredChild_##name = TestRegistry::addChild(#name, function)
