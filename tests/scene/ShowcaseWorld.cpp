#include "ShowcaseWorld.h"

namespace {

b2Body* addBody(b2World& world, b2BodyType type, b2Vec2 position) {
    b2BodyDef bd;
    bd.type = type;
    bd.position = position;
    bd.awake = true;
    return world.CreateBody(&bd);
}

void addBox(b2Body* body, float half, float density) {
    b2PolygonShape box;
    box.SetAsBox(half, half);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = density;
    fd.friction = 0.3f;
    body->CreateFixture(&fd);
}

}  // namespace

std::unique_ptr<Showcase> makeShowcase(Worldsnap& snap) {
    auto result = std::make_unique<Showcase>();
    Showcase& s = *result;
    s.world = std::make_unique<b2World>(b2Vec2(0.1f, -9.81f));
    b2World& w = *s.world;

    b2Body* ground = addBody(w, b2_staticBody, b2Vec2(0, 0));
    snap.setBodyName(ground, "ground");
    b2EdgeShape twoSided;
    twoSided.SetTwoSided(b2Vec2(-40, 0), b2Vec2(40, 0));
    snap.setFixtureName(ground->CreateFixture(&twoSided, 0), "floor");
    b2EdgeShape oneSided;
    oneSided.SetOneSided(b2Vec2(-42, 1), b2Vec2(-40, 0), b2Vec2(-38, 0), b2Vec2(-36, 1));
    ground->CreateFixture(&oneSided, 0);
    const b2Vec2 loop[4] = {b2Vec2(50, 0), b2Vec2(52, 0), b2Vec2(52, 2), b2Vec2(50, 2)};
    b2ChainShape closed;
    closed.CreateLoop(loop, 4);
    snap.setFixtureName(ground->CreateFixture(&closed, 0), "pen");
    const b2Vec2 open[3] = {b2Vec2(-5, 5), b2Vec2(0, 4), b2Vec2(5, 5)};
    b2ChainShape chain;
    chain.CreateChain(open, 3, b2Vec2(-6, 6), b2Vec2(6, 6));
    ground->CreateFixture(&chain, 0);

    b2Body* wheelBody = addBody(w, b2_dynamicBody, b2Vec2(1, 2));
    snap.setBodyName(wheelBody, "wheel");
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    circle.m_p.Set(0.1f, 0);
    b2FixtureDef cd;
    cd.shape = &circle;
    cd.density = 2;
    cd.restitution = 0.25f;
    cd.isSensor = false;
    cd.filter.categoryBits = 4;
    cd.filter.maskBits = 0x00FF;
    cd.filter.groupIndex = -3;
    snap.setFixtureName(wheelBody->CreateFixture(&cd), "tyre");

    b2Body* box = addBody(w, b2_dynamicBody, b2Vec2(3, 2));
    snap.setBodyName(box, "box");
    addBox(box, 0.5f, 1);
    box->SetAngularVelocity(0.1f);
    box->SetLinearDamping(0.5f);
    box->SetGravityScale(0.5f);
    box->SetBullet(true);

    b2Body* kin = addBody(w, b2_kinematicBody, b2Vec2(-3, 1));
    kin->SetLinearVelocity(b2Vec2(1, 0));
    b2Body* other = addBody(w, b2_dynamicBody, b2Vec2(6, 2));
    addBox(other, 0.25f, 3);
    other->SetFixedRotation(true);
    other->SetSleepingAllowed(false);

    b2RevoluteJointDef rd;
    rd.Initialize(ground, wheelBody, wheelBody->GetPosition());
    rd.enableLimit = true;
    rd.lowerAngle = -0.5f;
    rd.upperAngle = 0.75f;
    rd.enableMotor = true;
    rd.motorSpeed = 1.5f;
    rd.maxMotorTorque = 20;
    b2Joint* hinge = w.CreateJoint(&rd);
    snap.setJointName(hinge, "hinge");

    b2PrismaticJointDef pd;
    pd.Initialize(ground, box, box->GetPosition(), b2Vec2(0.6f, 0.8f));
    pd.enableLimit = true;
    pd.lowerTranslation = -1;
    pd.upperTranslation = 2;
    pd.enableMotor = true;
    pd.maxMotorForce = 30;
    pd.motorSpeed = -0.5f;
    b2Joint* slider = w.CreateJoint(&pd);
    snap.setJointName(slider, "slider");

    b2GearJointDef gd;
    gd.bodyA = wheelBody;
    gd.bodyB = box;
    gd.joint1 = hinge;
    gd.joint2 = slider;
    gd.ratio = 0.1f;
    snap.setJointName(w.CreateJoint(&gd), "gear");

    b2WeldJointDef wd;
    wd.Initialize(box, other, b2Vec2(4.5f, 2));
    wd.referenceAngle = 0.3f;
    snap.setJointName(w.CreateJoint(&wd), "weld");

    b2DistanceJointDef dd;
    dd.Initialize(wheelBody, other, wheelBody->GetPosition(), other->GetPosition());
    snap.setJointName(w.CreateJoint(&dd), "rod");
    dd.minLength = 0;
    dd.maxLength = 10;
    b2LinearStiffness(dd.stiffness, dd.damping, 2.0f, 0.5f, wheelBody, other);
    snap.setJointName(w.CreateJoint(&dd), "spring");
    dd.stiffness = 0;
    dd.damping = 0;
    dd.length = 3;
    dd.maxLength = 3;
    dd.collideConnected = true;
    snap.setJointName(w.CreateJoint(&dd), "rope");

    b2PulleyJointDef pu;
    pu.Initialize(wheelBody, box, b2Vec2(1, 8), b2Vec2(3, 8), wheelBody->GetPosition(),
                  box->GetPosition(), 1.5f);
    snap.setJointName(w.CreateJoint(&pu), "pulley");

    b2MouseJointDef md;
    md.bodyA = ground;
    md.bodyB = other;
    md.target = b2Vec2(6.25f, 2.25f);
    md.maxForce = 500;
    b2LinearStiffness(md.stiffness, md.damping, 5.0f, 0.7f, ground, other);
    b2Joint* mouse = w.CreateJoint(&md);
    static_cast<b2MouseJoint*>(mouse)->SetTarget(b2Vec2(7, 3));
    snap.setJointName(mouse, "mouse");

    b2WheelJointDef whd;
    whd.Initialize(kin, wheelBody, wheelBody->GetPosition(), b2Vec2(0, 1));
    whd.enableMotor = true;
    whd.motorSpeed = 2;
    whd.maxMotorTorque = 4;
    b2LinearStiffness(whd.stiffness, whd.damping, 3.0f, 0.4f, kin, wheelBody);
    snap.setJointName(w.CreateJoint(&whd), "wheelJoint");

    b2FrictionJointDef fd;
    fd.Initialize(ground, other, other->GetPosition());
    fd.maxForce = 7;
    fd.maxTorque = 2;
    snap.setJointName(w.CreateJoint(&fd), "friction");

    b2MotorJointDef mo;
    mo.Initialize(ground, kin);
    w.CreateJoint(&mo);

    s.image.name = "decal";
    s.image.file = "decal.bmp";
    s.image.body = wheelBody;
    s.image.scale = 0.5f;
    s.image.renderOrder = 2;
    s.image.opacity = 0.75f;
    s.image.updateCorners(2);
    s.image.updateUVs(2);
    snap.addImage(&s.image);
    return result;
}
