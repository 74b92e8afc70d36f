#pragma once

// Registers the inspector box of every tool with the interface registry, under the tool's
// interface name; the box is built for the tool as its owner (a Module).
void registerToolBoxes();
