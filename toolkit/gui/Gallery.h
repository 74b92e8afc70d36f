#pragma once

// `clarivo --gallery`: one window with every control of the toolkit, live, to see and try
// them: the 2D, min-max and circular sliders with their values, a progress bar to step,
// shadowed and halo texts at a few sizes, colour wells to drag from, and the start-up and
// information panels (the start-up panel shows at once and closes 3 seconds later).
// Runs the event loop; answers the exit status.
int showGallery();

class QWidget;
// The gallery's window, not shown yet; deleted when closed.
QWidget* galleryWindow();
