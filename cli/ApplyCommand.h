#pragma once

#include <string>
#include <vector>

// clarivo-cli apply [--tool NAME] [--set FIELD=TEXT]... [--type N] IN OUT: opens IN as a
// document does, commits the tool over the whole picture and writes OUT with the export type
// (without --type, the type a plain Save of IN would choose, TIFF with LZW where none fits).
// Without --tool the picture is copied unchanged.
int applyCommand(const std::vector<std::string>& arguments);

// clarivo-cli export --type N IN OUT: apply without a tool.
int exportCommand(const std::vector<std::string>& arguments);
