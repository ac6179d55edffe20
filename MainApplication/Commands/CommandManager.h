#pragma once

// Runs every edit of the network as undoable commands on the current scenario's undo stack.
namespace CommandManager {

// Clears the undo history of every scenario of the active project. The program state is 4 while
// the stacks are cleared, so the commands leave alone the components they refer to.
void clearCommands();

} // namespace CommandManager
