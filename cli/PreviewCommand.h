#pragma once

#include <string>
#include <vector>

// clarivo-cli preview [--tool NAME] [--set FIELD=TEXT]... --size WxH [--zoom Z] [--origin X,Y]
// [--divider A,B,D] [--no-divider] [--no-labels] IN OUT: writes the pixels a document window
// shows for that visible rectangle, through the tool, as TIFF or PNG by OUT's extension.
int previewCommand(const std::vector<std::string>& arguments);
