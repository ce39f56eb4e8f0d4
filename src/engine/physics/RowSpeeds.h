#pragma once
// The rows the wheel model pushes a body along in one step (three per wheel: along the contact
// normal, forward and sideways) and their speeds. Within a step the rows and the body's inverse
// mass and inertia stay fixed, so the sub-steps keep the rows' speeds instead of the body's
// velocity: an impulse along one row changes each row's speed by a coupling taken once per
// step. Reading a speed then costs nothing, and an impulse updates four rows at a time.

#include <vector>

#include "engine/physics/BulletIncludes.h"

/// One direction the wheel model pushes along at one point, fixed for a step: the body's
/// response to a unit impulse there, and what was applied along it.
struct ContactRow {
    btVector3 dir;          ///< world, unit
    btVector3 cross;        ///< (point − centre of mass) × dir
    btVector3 angular;      ///< world inverse inertia × cross
    float invMass = 0;      ///< 1/kg, effective along dir at the point
    float groundSpeed = 0;  ///< m/s of the ground along dir
    float total = 0;        ///< N·s applied along dir this step
    int index = 0;          ///< its place among the body's rows
};

class RowSpeeds {
public:
    /// Four rows' worth of floats, added and multiplied in one instruction each.
    typedef float Lanes __attribute__((vector_size(16)));
    static constexpr int kLanes = 4;

    /// Room for `rows` rows; taken when the body's wheels change, never within a step.
    void resize(int rows) {
        rows_ = rows;
        blocks_ = (rows + kLanes - 1) / kLanes;
        speed_.assign(size_t(blocks_), Lanes{});
        gravity_.assign(size_t(blocks_), Lanes{});
        coupling_.assign(size_t(blocks_) * size_t(blocks_ * kLanes), Lanes{});
        across_.assign(size_t(blocks_) * 6, Lanes{});
        rowsOf_.assign(size_t(blocks_ * kLanes), nullptr);
    }

    /// The step's row at `row.index` (null: a row nothing pushes along this step), moving at
    /// `speed` m/s and gaining `gravitySpeed` m/s from gravity in each sub-step.
    void set(const ContactRow* row, int index, float speed, float gravitySpeed) {
        rowsOf_[size_t(index)] = row;
        reinterpret_cast<float*>(speed_.data())[index] = row ? speed : 0.0f;  // vectors alias their floats
        reinterpret_cast<float*>(gravity_.data())[index] = row ? gravitySpeed : 0.0f;
    }

    /// Takes the couplings of the rows set, for a body of inverse mass `invMass`: row i's
    /// response to an impulse along row j is invMass dir_i · dir_j + cross_i · angular_j, taken
    /// for four rows j at a time.
    void couple(float invMass) {
        for (int b = 0; b < blocks_; ++b) {
            Lanes* soa = across_.data() + size_t(b) * 6;
            for (int c = 0; c < 6; ++c) soa[c] = Lanes{};
            for (int l = 0; l < kLanes; ++l)
                if (const ContactRow* row = rowsOf_[size_t(b * kLanes + l)])
                    for (int c = 0; c < 3; ++c) {
                        soa[c][l] = invMass * row->dir[c];
                        soa[3 + c][l] = row->angular[c];
                    }
        }
        for (int i = 0; i < blocks_ * kLanes; ++i) {
            Lanes* out = column(i);
            const ContactRow* row = i < rows_ ? rowsOf_[size_t(i)] : nullptr;
            if (!row) {
                for (int b = 0; b < blocks_; ++b) out[b] = Lanes{};
                continue;
            }
            const btVector3 &d = row->dir, &x = row->cross;
            for (int b = 0; b < blocks_; ++b) {
                const Lanes* soa = across_.data() + size_t(b) * 6;
                out[b] = d[0] * soa[0] + d[1] * soa[1] + d[2] * soa[2] + x[0] * soa[3] + x[1] * soa[4] + x[2] * soa[5];
            }
        }
    }

    /// m/s of the body along the row, relative to the ground.
    float speed(const ContactRow& row) const { return reinterpret_cast<const float*>(speed_.data())[row.index]; }

    void apply(ContactRow& row, float impulse) {
        row.total += impulse;
        const Lanes* k = column(row.index);
        for (int i = 0; i < blocks_; ++i) speed_[size_t(i)] += k[i] * impulse;
    }
    /// Two impulses at once (a tyre's forward and sideways push).
    void apply(ContactRow& a, float impulseA, ContactRow& b, float impulseB) {
        a.total += impulseA;
        b.total += impulseB;
        const Lanes *ka = column(a.index), *kb = column(b.index);
        for (int i = 0; i < blocks_; ++i) speed_[size_t(i)] += ka[i] * impulseA + kb[i] * impulseB;
    }

    /// One sub-step of gravity.
    void fall() {
        for (int i = 0; i < blocks_; ++i) speed_[size_t(i)] += gravity_[size_t(i)];
    }

private:
    /// Every row's response to a unit impulse along row `j`.
    Lanes* column(int j) { return coupling_.data() + size_t(j) * size_t(blocks_); }
    const Lanes* column(int j) const { return coupling_.data() + size_t(j) * size_t(blocks_); }

    int rows_ = 0, blocks_ = 0;
    std::vector<Lanes> speed_, gravity_;
    std::vector<Lanes> coupling_;  ///< a column of blocks per row
    std::vector<Lanes> across_;    ///< per block of rows: invMass × dir and angular, a component per Lanes
    std::vector<const ContactRow*> rowsOf_;
};
