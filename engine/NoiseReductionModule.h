#pragma once

#include "engine/BlurTableModule.h"

// The tool "Noise Reduction": where a channel value differs little from the blurred value
// (noise) it moves towards it by the reduction share; where it differs much (detail) it is
// kept; a linear ramp lies between.
//
// Fields (percent): NoiseLevel (0, as a share of 255; 0 switches the tool off), Reduction (75,
// limited to 0 … 100).
class NoiseReductionModule : public BlurTableModule {
public:
    NoiseReductionModule();

    std::string nibName() const override;
    void parametersChanged(const void* sender) override;
    std::string lumoraActionRepresentation() const override;
};
