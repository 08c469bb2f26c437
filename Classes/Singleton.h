#pragma once
// One instance per class, made with the class's default constructor on first use and never
// destroyed (so it outlives every static destructor that might still reach it).
// Main thread only: the first call is not guarded against a concurrent first call.

template <typename T>
class Singleton {
public:
    static T* getInstance() {
        if (s_instance == nullptr) s_instance = new T();
        return s_instance;
    }

protected:
    Singleton() = default;

private:
    static T* s_instance;
};

template <typename T>
T* Singleton<T>::s_instance = nullptr;
