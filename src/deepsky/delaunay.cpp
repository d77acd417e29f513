/*
 * Sweeps Bowyer-Watson insertion from left to right. Everything starts inside one huge enclosing
 * triangle. Each new point removes the triangles whose circumcircles hold it, keeps the cavity's
 * outer edges and fans new triangles from them to the point. A triangle whose circle ends left of
 * the current point is written out and dropped at once, which keeps the working set small. The two
 * vectors at file scope are reused on every call.
 */
#include "deepsky/delaunay.h"

#include <algorithm>
#include <cmath>

namespace {

std::vector<dtTriangle> working;
std::vector<dtEdge> edges;

// Triangles beyond capacity are neither written nor counted.
struct output {
    int* triangles;
    int capacity;
    int count = 0;
};

vector2<double> at(const vector2<float>* points, int i) {
    return {double(points[i].x), double(points[i].y)};
}

// The centre is p0 + u/2 + k·perp(u), with k chosen so that it is as far from p2 as from p0. For
// (0,0), (2,0), (0,2): k = 4 / 8 = 0.5, the centre is (1,1) and r2 = 2. Collinear points divide by
// zero and give a circle that is not finite.
dtTriangle make_triangle(const vector2<float>* points, int a, int b, int c) {
    const vector2<double> p0 = at(points, a), p1 = at(points, b), p2 = at(points, c);
    const vector2<double> u = p1 - p0, w = p2 - p0;
    const double k = (w.x * (p2.x - p1.x) + w.y * (p2.y - p1.y)) / (2 * (u.x * w.y - u.y * w.x));
    const vector2<double> offset{u.x / 2 - k * u.y, u.y / 2 + k * u.x};
    dtTriangle t{{a, b, c}, p0.x + offset.x, p0.y + offset.y, 0, 0, 0};
    t.r2 = offset.x * offset.x + offset.y * offset.y;
    t.r = std::sqrt(t.r2);
    // Widened by 0.01% of r so that rounding cannot retire a triangle a later point could still
    // fall into.
    t.xmax = t.cx + 1.0001 * t.r;
    return t;
}

bool finite_circle(const dtTriangle& t) {
    return std::isfinite(t.cx) && std::isfinite(t.cy) && std::isfinite(t.r2);
}

// A circle that is not finite (three points on a line) counts as holding every point.
bool circle_holds(const dtTriangle& t, const vector2<double>& p) {
    if (!finite_circle(t)) return true;
    const double dx = p.x - t.cx, dy = p.y - t.cy;
    return t.r2 >= dx * dx + dy * dy;
}

// An edge reached a second time lies between two removed triangles, so it is marked with p1 = -1
// instead of being erased.
void add_edge(int a, int b) {
    for (dtEdge& e : edges)
        if ((e.p1 == a && e.p2 == b) || (e.p1 == b && e.p2 == a)) {
            e.p1 = -1;
            return;
        }
    edges.push_back({a, b});
}

// Triangles using an enclosing vertex (index n or higher) or with a degenerate circle are never
// written.
void emit(const dtTriangle& t, int n, output& out) {
    if (t.v[0] >= n || t.v[1] >= n || t.v[2] >= n || !finite_circle(t)) return;
    if (out.count >= out.capacity) return;
    std::copy(t.v, t.v + 3, out.triangles + 3 * out.count);
    ++out.count;
}

void add_enclosing_vertices(int n, vector2<float>* points) {
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, double(points[i].x));
        x1 = std::max(x1, double(points[i].x));
        y0 = std::min(y0, double(points[i].y));
        y1 = std::max(y1, double(points[i].y));
    }
    // Far enough that every edge of the hull comes out: a triangle only twice the box leaves out
    // hull triangles whose circle reaches an enclosing vertex. A single column or row still needs a
    // triangle of some size around it.
    const double extent = std::max({x1 - x0, y1 - y0, 1e-3});
    const double dx = 1e5 * extent, dy = dx;
    points[n] = {float(x0 - 0.1 * dx), float(y0 - 0.1 * dy)};
    points[n + 1] = {float(x1 + 1.1 * dx), float(y0 - 0.1 * dy)};
    points[n + 2] = {float(x0 - 0.1 * dx), float(y1 + 1.1 * dy)};
}

// Relies on the x-sort: only earlier points with the same x are compared, and only exact equality
// counts.
bool is_duplicate(const vector2<float>* points, int i) {
    for (int j = i - 1; j >= 0 && points[j].x == points[i].x; --j)
        if (points[j].y == points[i].y) return true;
    return false;
}

void insert_point(int i, int n, const vector2<float>* points, output& out) {
    const vector2<double> p = at(points, i);
    edges.clear();
    // k advances only when a triangle is kept; a removed slot takes the last triangle, which is
    // examined next.
    for (size_t k = 0; k < working.size();) {
        const dtTriangle& t = working[k];
        if (circle_holds(t, p)) {
            add_edge(t.v[0], t.v[1]);
            add_edge(t.v[1], t.v[2]);
            add_edge(t.v[2], t.v[0]);
        } else if (p.x > t.xmax) {
            emit(t, n, out);
        } else {
            ++k;
            continue;
        }
        working[k] = working.back();
        working.pop_back();
    }
    for (const dtEdge& e : edges) {
        if (e.p1 < 0) continue;
        const vector2<double> a = at(points, e.p1), b = at(points, e.p2);
        // The sign of this cross product picks the vertex order, so every new triangle winds the
        // same way.
        const double turn = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        working.push_back(turn < 0 ? make_triangle(points, e.p1, i, e.p2)
                                   : make_triangle(points, e.p1, e.p2, i));
    }
}

}  // namespace

int delaunay_triangulate(int n, vector2<float>* points, int* triangles, int capacity) {
    // Bad arguments write nothing and return 0; points[n .. n+2] are left untouched.
    if (n < 1 || !points || !triangles || capacity < 1) return 0;
    working.clear();
    working.reserve(size_t(9) * n + 1);
    add_enclosing_vertices(n, points);
    working.push_back(make_triangle(points, n, n + 1, n + 2));
    output out{triangles, capacity};
    for (int i = 0; i < n; ++i)
        if (!is_duplicate(points, i)) insert_point(i, n, points, out);
    // Triangles still open after the last point are written out here.
    for (const dtTriangle& t : working) emit(t, n, out);
    working.clear();
    return out.count;
}
