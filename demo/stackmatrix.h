#ifndef STACKMATRIX_H
#define STACKMATRIX_H

// The matrices of the GL's matrix stack, built on the CPU with the very float
// arithmetic, in the very order, that this system's GL uses for glTranslatef,
// glRotatef (about one axis), glScalef and the product of the projection and
// the modelview it draws with, and the transform of a vertex by that product.
// An effect that draws thousands of small quads, each on a matrix of its own,
// moves their corners here and sends them all in one draw in clip coordinates
// (see ClipBatch): every corner lands on the same bits as when the stack moved
// it, without a draw call per quad.
// Pure arithmetic: no GL call, column-major as glGetFloatv gives it.
class StackMatrix {
public:
    static StackMatrix identity();

    // Each multiplies on the right, as the stack's calls of the same names do.
    void translate(float x, float y, float z);
    // About the x, y or z axis only: (1, 0, 0), (0, 1, 0) or (0, 0, 1).
    void rotate(float degrees, float x, float y, float z);
    void scale(float x, float y, float z);

    // The product the GL draws with: projection.times(modelview).
    StackMatrix times(const StackMatrix& right) const;

    // The vertex (x, y, z, 1) in the coordinates this matrix maps it to.
    void transform(float x, float y, float z, float out[4]) const;

    float m[16];
};

#endif
