#pragma once
// Optional interface for a component of a pooled copy (implemented beside
// tessel::Component): the pool calls it on the first component of the copy's scene object
// that implements it.
namespace tessel::game
{
class IPoolObject
{
public:
    virtual ~IPoolObject() = default;
    // Called each time the copy is handed out, after it was activated.
    virtual void PoolBeginPlay() = 0;
    // Called each time the copy is taken back, before it is deactivated.
    virtual void PoolEndPlay() = 0;

protected:
    IPoolObject() = default;
    IPoolObject(const IPoolObject&) = default;
    IPoolObject& operator=(const IPoolObject&) = default;
};
} // namespace tessel::game
