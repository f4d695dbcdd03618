#pragma once
// Sends analytics events through the platform side. Events sent before a tracking id is set
// are dropped.
#include <string>

class AdPlatform;

class GAManager
{
  public:
    static GAManager& getInstance();

    void setPlatform(AdPlatform* platform) { platform_ = platform; }
    void setTrackingId(const std::string& id);
    bool isInitialised() const { return initialised_; }
    void send(const std::string& category, const std::string& action, const std::string& label,
              int value);
    void reset()
    {
        initialised_ = false;
        platform_ = nullptr;
    }

  private:
    GAManager() = default;

    bool initialised_ = false;
    AdPlatform* platform_ = nullptr;
};
