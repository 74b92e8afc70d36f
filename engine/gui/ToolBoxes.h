#pragma once

// Registers the inspector box of every tool with the interface registry, under the tool's
// interface name; the box is built for the tool as its owner (a Module), which gets the box's
// handle (inspectorBox) for the tool inspector.
void registerToolBoxes();
