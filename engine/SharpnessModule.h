#pragma once

#include "engine/BlurTableModule.h"

// The tool "Sharpness": unsharp masking. Each channel value is pushed away from (a negative
// strength: towards) the blurred value, except where the two differ by no more than the noise
// level, and never by more than the maximum change.
//
// Fields (percent): Strength (0, −100 moves fully to the blurred value; lower acts as −100),
// NoiseLevel (2, as a share of 255), MaxChange (20, as a share of 255).
class SharpnessModule : public BlurTableModule {
public:
    SharpnessModule();

    std::string nibName() const override;
    void parametersChanged(const void* sender) override;
    std::string lumoraActionRepresentation() const override;
};
