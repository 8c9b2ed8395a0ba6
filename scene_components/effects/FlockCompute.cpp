// The kernels run on the CPU with the shader's own inputs and outputs. The grid kernel only
// narrows down which pairs it looks at: it visits each agent's candidates in ascending index
// order and does the same float arithmetic as the pair kernel.
#include "scene_components/effects/FlockCompute.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lh {

using engine::Vector3;

namespace {

struct Sums {
    Vector3 heading{0.f, 0.f, 0.f};
    Vector3 centre{0.f, 0.f, 0.f};
    Vector3 separation{0.f, 0.f, 0.f};
    int32_t count = 0;
};

inline float SquaredLength(const Vector3& o) { return o.x * o.x + o.y * o.y + o.z * o.z; }

// An agent at the very same place gives no separation: there is no direction to go away along.
inline void AddNeighbour(const FlockAgentData& self, const FlockAgentData& other, float view2, float separation2,
                         Sums& sums) {
    const Vector3 o = other.position - self.position;
    const float s = SquaredLength(o);
    if (s < view2) {
        sums.count += 1;
        sums.heading += other.direction;
        sums.centre += other.position;
    }
    if (s < separation2 && s > 0.f) sums.separation -= o / s;
}

inline void Store(FlockAgentData& agent, const Sums& sums) {
    agent.flockHeading = sums.heading;
    agent.flockCentre = sums.centre;
    agent.separationHeading = sums.separation;
    agent.flockmateCount = sums.count;
}

void GatherOnePairwise(std::span<const FlockAgentData> in, size_t i, float view2, float separation2,
                       FlockAgentData& out) {
    Sums sums;
    for (size_t j = 0; j < in.size(); ++j)
        if (j != i) AddNeighbour(in[i], in[j], view2, separation2, sums);
    Store(out, sums);
}

inline bool Finite(const Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Agents bucketed in cells at least as wide as the larger radius: every pair closer than that
// lies in the same or a touching cell. Agents off the finite range can be nobody's neighbour.
class NeighbourGrid {
public:
    NeighbourGrid(std::span<const FlockAgentData> agents, float reach2) : agents_(agents) {
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        bool any = false;
        for (const FlockAgentData& a : agents) {
            if (!Finite(a.position)) continue;
            const double p[3] = {a.position.x, a.position.y, a.position.z};
            for (int k = 0; k < 3; ++k) {
                lo[k] = any ? std::min(lo[k], p[k]) : p[k];
                hi[k] = any ? std::max(hi[k], p[k]) : p[k];
            }
            any = true;
        }
        // A little wider than the reach, against rounding in the float distances.
        cell_ = std::sqrt(static_cast<double>(reach2)) * 1.001;
        const double cap = std::max(64.0, 4.0 * static_cast<double>(agents.size()));
        double dims[3];
        for (;;) {
            double total = 1.0;
            for (int k = 0; k < 3; ++k) {
                dims[k] = std::floor((hi[k] - lo[k]) / cell_) + 1.0;
                total *= dims[k];
            }
            if (total <= cap) break;
            cell_ *= std::max(1.25, std::cbrt(total / cap));
        }
        for (int k = 0; k < 3; ++k) {
            lo_[k] = lo[k];
            dims_[k] = static_cast<int64_t>(dims[k]);
        }
        const size_t cells = static_cast<size_t>(dims_[0] * dims_[1] * dims_[2]);
        cellOf_.assign(agents.size(), -1);
        start_.assign(cells + 1, 0);
        for (size_t i = 0; i < agents.size(); ++i) {
            if (!Finite(agents[i].position)) continue;
            int64_t c[3];
            CellCoords(agents[i].position, c);
            cellOf_[i] = static_cast<int64_t>(Index(c));
            ++start_[static_cast<size_t>(cellOf_[i]) + 1];
        }
        for (size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
        members_.resize(start_[cells]);
        std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
        for (size_t i = 0; i < agents.size(); ++i) // ascending, so each cell lists its agents in order
            if (cellOf_[i] >= 0) members_[fill[static_cast<size_t>(cellOf_[i])]++] = static_cast<uint32_t>(i);
    }

    // The indices j != i in the touching cells with |pos j - pos i|^2 < reach2, ascending.
    void Candidates(size_t i, float reach2, std::vector<uint32_t>& out) const {
        out.clear();
        if (cellOf_[i] < 0) return;
        const FlockAgentData& self = agents_[i];
        int64_t c[3];
        CellCoords(self.position, c);
        for (int64_t z = std::max<int64_t>(c[2] - 1, 0); z <= std::min(c[2] + 1, dims_[2] - 1); ++z)
            for (int64_t y = std::max<int64_t>(c[1] - 1, 0); y <= std::min(c[1] + 1, dims_[1] - 1); ++y)
                for (int64_t x = std::max<int64_t>(c[0] - 1, 0); x <= std::min(c[0] + 1, dims_[0] - 1); ++x) {
                    const int64_t at[3] = {x, y, z};
                    const size_t cell = Index(at);
                    for (uint32_t k = start_[cell]; k < start_[cell + 1]; ++k) {
                        const uint32_t j = members_[k];
                        if (j == i) continue;
                        if (SquaredLength(agents_[j].position - self.position) < reach2) out.push_back(j);
                    }
                }
        // Few candidates: an insertion sort beats the general one.
        for (size_t a = 1; a < out.size(); ++a) {
            const uint32_t v = out[a];
            size_t b = a;
            for (; b > 0 && out[b - 1] > v; --b) out[b] = out[b - 1];
            out[b] = v;
        }
    }

private:
    void CellCoords(const Vector3& p, int64_t c[3]) const {
        const double v[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k)
            c[k] = std::clamp(static_cast<int64_t>(std::floor((v[k] - lo_[k]) / cell_)), int64_t{0}, dims_[k] - 1);
    }
    size_t Index(const int64_t c[3]) const { return static_cast<size_t>((c[2] * dims_[1] + c[1]) * dims_[0] + c[0]); }

    std::span<const FlockAgentData> agents_;
    double cell_ = 1.0;
    double lo_[3] = {0, 0, 0};
    int64_t dims_[3] = {1, 1, 1};
    std::vector<int64_t> cellOf_;
    std::vector<uint32_t> start_;
    std::vector<uint32_t> members_;
};

// Reads the buffer, runs `perAgent` on every thread below the agent count, writes the results.
template <class PerAgent> void RunOverAgents(const engine::ComputeDispatch& dispatch, PerAgent&& perAgent) {
    engine::ComputeBuffer* buffer = dispatch.Buffer(FlockCompute::AgentsBuffer);
    if (!buffer) return;
    const int32_t count = std::clamp(dispatch.GetInt(FlockCompute::CountProperty), 0, buffer->count());
    std::vector<FlockAgentData> agents(static_cast<size_t>(count));
    if (count == 0 || !buffer->GetData(agents)) return;
    std::vector<FlockAgentData> results = agents;
    perAgent.Prepare(std::span<const FlockAgentData>(agents), dispatch);
    dispatch.ForEachThread([&](engine::ComputeThreadId id) {
        if (id.x >= static_cast<uint32_t>(count)) return;
        perAgent.Gather(id.x, results[id.x]);
    });
    buffer->SetData(results);
}

struct Radii {
    float view2, separation2, reach2;
    explicit Radii(const engine::ComputeDispatch& d) {
        const float view = d.GetFloat(FlockCompute::ViewRadiusProperty);
        const float separation = d.GetFloat(FlockCompute::SeparationRadiusProperty);
        view2 = view * view;
        separation2 = separation * separation;
        reach2 = std::max(view2, separation2);
    }
};

struct PairsPass {
    std::span<const FlockAgentData> agents;
    float view2 = 0.f, separation2 = 0.f;
    void Prepare(std::span<const FlockAgentData> in, const engine::ComputeDispatch& d) {
        agents = in;
        const Radii r(d);
        view2 = r.view2;
        separation2 = r.separation2;
    }
    void Gather(size_t i, FlockAgentData& out) const { GatherOnePairwise(agents, i, view2, separation2, out); }
};

struct GridPass {
    std::span<const FlockAgentData> agents;
    float view2 = 0.f, separation2 = 0.f, reach2 = 0.f;
    std::unique_ptr<NeighbourGrid> grid; // none: no radius can be met, or every pair is in reach
    std::vector<uint32_t> candidates;
    void Prepare(std::span<const FlockAgentData> in, const engine::ComputeDispatch& d) {
        agents = in;
        const Radii r(d);
        view2 = r.view2;
        separation2 = r.separation2;
        reach2 = r.reach2;
        if (reach2 > 0.f && std::isfinite(reach2)) grid = std::make_unique<NeighbourGrid>(in, reach2);
    }
    void Gather(size_t i, FlockAgentData& out) {
        if (!grid) {
            if (std::isinf(reach2)) GatherOnePairwise(agents, i, view2, separation2, out);
            else Store(out, Sums{});
            return;
        }
        grid->Candidates(i, reach2, candidates);
        Sums sums;
        for (uint32_t j : candidates) AddNeighbour(agents[i], agents[j], view2, separation2, sums);
        Store(out, sums);
    }
};

} // namespace

void FlockCompute::RegisterKernels() {
    using engine::ComputeShader;
    ComputeShader::RegisterKernel(
        ShaderName,
        ComputeShader::Kernel{std::string(GridKernel), {ThreadGroupSize, 1, 1}, [](const engine::ComputeDispatch& d) {
                                  GridPass pass;
                                  RunOverAgents(d, pass);
                              }});
    ComputeShader::RegisterKernel(
        ShaderName,
        ComputeShader::Kernel{std::string(PairsKernel), {ThreadGroupSize, 1, 1}, [](const engine::ComputeDispatch& d) {
                                  PairsPass pass;
                                  RunOverAgents(d, pass);
                              }});
}

std::shared_ptr<engine::ComputeShader> FlockCompute::CreateShader() {
    RegisterKernels();
    return std::make_shared<engine::ComputeShader>(std::string(ShaderName));
}

} // namespace lh
