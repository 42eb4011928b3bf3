#pragma once
// Something that reads the touches right after Input polls them, before any component
// sees them (the UI pointer events), and may claim touches for itself.
namespace tessel
{
class Input;

class IInputProcessor
{
public:
    virtual ~IInputProcessor() = default;
    virtual void ProcessInput(Input& input) = 0;
};
} // namespace tessel
