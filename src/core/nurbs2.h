#pragma once
// 2-D rational B-spline curve: order k (degree + 1), knot vector u, control points (x, y, weight).
#include <algorithm>
#include <vector>

#include "core/vector.h"

template <typename T>
struct NURBS2 {
    static constexpr int max_order = 10;  // the basis table lives on the stack

    int order = 0;
    std::vector<T> knots;
    std::vector<vector3<T>> points;

    // Curves come from data files: the order must fit the basis table, there must be at least as
    // many points as the order (fewer leave the basis reaching before the first knot) and the knot
    // count must be points + order.
    bool valid() const {
        return order >= 1 && order <= max_order && points.size() >= size_t(order) &&
               knots.size() == points.size() + size_t(order);
    }

    // Curve point at t (Cox-de Boor with 0/0 taken as 0). t is clamped into [u[k-1], u[m-k]], the
    // span in which every basis function has a control point; an invalid curve gives (0, 0).
    vector2<T> eval(T t) const {
        if (!valid()) return {};
        const int k = order, m = int(knots.size());
        const T* u = knots.data();
        t = std::clamp(t, u[k - 1], u[m - k]);
        int i = k - 1;
        while (i < m - k && !(u[i] <= t && t < u[i + 1])) ++i;
        if (i > m - k - 1) i = m - k - 1;

        T N[max_order][max_order + 1] = {};
        N[0][k - 1] = 1;
        for (int j = 1; j < k; ++j) {
            for (int s = 0; s <= j; ++s) {
                const int r = i - j + s, c = k - 1 - j + s;
                T value = 0;
                const T d1 = u[r + j] - u[r];
                if (d1 != 0) value += (t - u[r]) / d1 * N[j - 1][c];
                const T d2 = u[r + j + 1] - u[r + 1];
                if (d2 != 0) value += (u[r + j + 1] - t) / d2 * N[j - 1][c + 1];
                N[j][c] = value;
            }
        }
        T X = 0, Y = 0, W = 0;
        for (int s = 0; s < k; ++s) {
            const vector3<T>& p = points[size_t(i - k + 1 + s)];
            const T b = N[k - 1][s];
            X += b * p.x;
            Y += b * p.y;
            W += b * p.z;
        }
        return {X / W, Y / W};
    }
};
